#pragma once
// Opening a file that someone else may have named: a FIFO or a device in its place must
// neither block the program nor be read without end.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "util/result.h"

namespace korvani {

// The contents of `path` when it is a regular file (links followed) of at most `max_bytes`;
// no value when there is no such file; otherwise why it cannot be read, in a few words.
Result<std::optional<std::string>> read_regular_file(const char* path, std::size_t max_bytes);

// A file's contents beside its owner and mode, which decide whether it is trusted.
struct OwnedText {
  std::string text;
  uid_t owner = 0;
  mode_t mode = 0;
};

// read_regular_file with the owner and mode of the file read (not of another in its place).
Result<std::optional<OwnedText>> read_owned_file(const char* path, std::size_t max_bytes);

// Nothing when `path` names a readable regular file; otherwise what is wrong with it.
Result<void> check_regular_file(const char* path);

}  // namespace korvani
