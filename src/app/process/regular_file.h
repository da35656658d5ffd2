#pragma once
// Opening a file that someone else may have named: a FIFO or a device in its place must
// neither block the program nor be read without end.

#include <cstddef>
#include <optional>
#include <string>

#include "util/result.h"

namespace korvani {

// The contents of `path` when it is a regular file (links followed) of at most `max_bytes`;
// no value when there is no such file; otherwise why it cannot be read, in a few words.
Result<std::optional<std::string>> read_regular_file(const char* path, std::size_t max_bytes);

// Nothing when `path` names a readable regular file; otherwise what is wrong with it.
Result<void> check_regular_file(const char* path);

}  // namespace korvani
