#pragma once
// Opening a file that someone else may have named: a FIFO or a device in its place must
// neither block the program nor be read without end.

#include <cstddef>
#include <optional>
#include <string>

namespace korvani {

struct FileText {
  std::optional<std::string> text;  // the whole file, when it could be read
  bool missing = false;             // no such file
  std::string error;                // why there is no text, in a few words
};

// The contents of `path` when it is a regular file (links followed) of at most `max_bytes`.
FileText read_regular_file(const char* path, std::size_t max_bytes);

// "" when `path` names a readable regular file; otherwise what is wrong with it.
std::string regular_file_problem(const char* path);

}  // namespace korvani
