/*
 * Passes each option's value to its setter, then runs the measurement inside a new folder under
 * /tmp. Bad options end with status 2 before the folder is made. The working folder changes before
 * `measure` runs, so a relative path among the options would be resolved there.
 */
#include "harness.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace korvani::bench {

int at_least_one(const std::string& value) { return std::max(1, std::atoi(value.c_str())); }

int run_harness(int argc, char** argv, const OptionSetters& setters, const std::string& usage,
                const std::function<void()>& measure) {
  for (int i = 1; i < argc; i += 2) {
    const auto setter = setters.find(argv[i]);
    if (setter == setters.end() || i + 1 >= argc) {
      fmt::print(stderr, "usage: {} {}\n", argv[0], usage);
      return 2;
    }
    setter->second(argv[i + 1]);
  }
  char folder[] = "/tmp/korvani-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return 1;
  int status = 0;
  try {
    measure();
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}\n", e.what());
    status = 1;
  }
  // Only an empty folder can be removed this way, so `measure` must leave nothing behind.
  std::filesystem::remove(folder);
  return status;
}

}  // namespace korvani::bench
