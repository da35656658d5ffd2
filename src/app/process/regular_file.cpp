#include "app/process/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvani {
namespace {

// Owns a descriptor opened without waiting: O_NONBLOCK makes opening a FIFO return at once.
class OpenFile {
 public:
  explicit OpenFile(const char* path)
      : fd_(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// The size of `fd` when it is a regular file.
Result<off_t> regular_size(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return failure(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return failure("not a regular file");
  return info.st_size;
}

}  // namespace

Result<std::optional<std::string>> read_regular_file(const char* path, std::size_t max_bytes) {
  OpenFile file(path);
  if (file.fd() < 0) {
    if (errno == ENOENT) return std::nullopt;
    return failure(std::strerror(errno));
  }
  const Result<off_t> size = regular_size(file.fd());
  if (!size) return failure(size.error());
  const std::string too_large = "larger than " + std::to_string(max_bytes / 1024) + " KiB";
  if (static_cast<std::size_t>(*size) > max_bytes) return failure(too_large);
  // Read one byte past the limit, so that a file that grew since fstat is caught too.
  std::string text(max_bytes + 1, '\0');
  std::size_t used = 0;
  while (used < text.size()) {
    const ssize_t n = read(file.fd(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > max_bytes) return failure(too_large);
  text.resize(used);
  return text;
}

Result<void> check_regular_file(const char* path) {
  OpenFile file(path);
  if (file.fd() < 0) return failure(std::strerror(errno));
  const Result<off_t> size = regular_size(file.fd());
  if (!size) return failure(size.error());
  return {};
}

}  // namespace korvani
