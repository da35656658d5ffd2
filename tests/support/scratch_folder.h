#pragma once
// A folder of a test's own to make files in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvani::test {

// A new, empty folder of the test's own (so no .env is read), named after `name` and this
// process: tests run in parallel processes.
inline std::string fresh_folder(const std::string& name) {
  const std::string folder =
      ::testing::TempDir() + "korvani_" + name + "_" + std::to_string(getpid()) + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace korvani::test
