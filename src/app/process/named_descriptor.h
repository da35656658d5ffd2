#pragma once
// Names that stand for a descriptor the program was given (as the shell's ">" reads them):
// writing there must go to that descriptor as it is, never to a file opened again by name.

#include <optional>
#include <string_view>

#include "util/result.h"

namespace korvani {

// The descriptor `name` stands for: 1 for "-" and /dev/stdout, 0 and 2 for /dev/stdin and
// /dev/stderr, N for /dev/fd/N and /proc/self/fd/N (N in decimal, without a leading zero);
// none for any other name. Read from the name alone: nothing is opened or looked up.
std::optional<int> named_descriptor(std::string_view name);

// Nothing when `fd` is open for writing and was handed to the program when it started, not
// opened by the program itself (which opens all of its own with close-on-exec); otherwise
// why not, in a few words ("Bad file descriptor").
Result<void> check_given_for_writing(int fd);

}  // namespace korvani
