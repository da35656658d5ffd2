#pragma once
// What a folder holds, as the tests look at it: the names in it, a file's contents and its
// identity.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korvani::test {

// The names in `folder`, hidden ones included, sorted.
inline std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The contents of the file at `path`, or no value when it cannot be read.
inline std::optional<std::string> file_contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What tells a file left as it is from one replaced by a file of the same contents.
struct FileIdentity {
  ino_t inode = 0;
  timespec modified{};

  bool operator==(const FileIdentity& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The identity of the file at `path`, or no value when there is none.
inline std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{.inode = info.st_ino, .modified = info.st_mtim};
}

// Sets the file's modification time an hour back, so that a file written after shows another
// time whatever the clock's grain; whether it could.
inline bool make_an_hour_old(const std::string& path) {
  const timespec hour_ago{.tv_sec = std::time(nullptr) - 3600, .tv_nsec = 0};
  const timespec times[2] = {hour_ago, hour_ago};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace korvani::test
