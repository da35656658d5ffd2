/*
 * Turns a name into a descriptor number by its spelling alone, and separately asks the kernel
 * whether a descriptor is open for writing and was inherited. A number from the first step may
 * belong to no open descriptor; only the second finds out.
 */
#include "app/process/named_descriptor.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace korvani {
namespace {

// The number `digits` spells, when it is one written plainly: "7", never "07", "+7" or "".
std::optional<int> plain_number(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars accepts a minus sign, stops at the first character that is no digit and reports
  // overflow, so "-1", "7x" and "99999999999" all give none.
  if (error != std::errc{} || end != digits.data() + digits.size() || number < 0) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<int> named_descriptor(std::string_view name) {
  if (name == "-" || name == "/dev/stdout") return 1;
  if (name == "/dev/stdin") return 0;
  if (name == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (name.starts_with(folder)) return plain_number(name.substr(folder.size()));
  }
  return std::nullopt;
}

Result<void> check_given_for_writing(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  // Not called after a failure, so that errno still tells why the first call failed.
  const int status = flags < 0 ? -1 : fcntl(fd, F_GETFL);
  if (flags < 0 || status < 0) return failure(std::strerror(errno));
  // Close-on-exec: one of the program's own (the status line's pipe, a connection).
  if ((flags & FD_CLOEXEC) != 0) return failure(std::strerror(EBADF));
  const int access = status & O_ACCMODE;
  if ((status & O_PATH) != 0 || (access != O_WRONLY && access != O_RDWR)) {
    return failure(std::strerror(EBADF));
  }
  return {};
}

}  // namespace korvani
