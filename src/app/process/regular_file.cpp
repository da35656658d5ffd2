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

// "" when `fd` is a regular file; `size` is then its size.
std::string regular_problem(int fd, off_t& size) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  size = info.st_size;
  return {};
}

}  // namespace

FileText read_regular_file(const char* path, std::size_t max_bytes) {
  FileText result;
  OpenFile file(path);
  if (file.fd() < 0) {
    result.missing = errno == ENOENT;
    result.error = std::strerror(errno);
    return result;
  }
  off_t size = 0;
  result.error = regular_problem(file.fd(), size);
  if (!result.error.empty()) return result;
  const std::string too_large = "larger than " + std::to_string(max_bytes / 1024) + " KiB";
  if (static_cast<std::size_t>(size) > max_bytes) {
    result.error = too_large;
    return result;
  }
  // Read one byte past the limit, so that a file that grew since fstat is caught too.
  std::string text(max_bytes + 1, '\0');
  std::size_t used = 0;
  while (used < text.size()) {
    const ssize_t n = read(file.fd(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = std::strerror(errno);
      return result;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > max_bytes) {
    result.error = too_large;
    return result;
  }
  text.resize(used);
  result.text = std::move(text);
  return result;
}

std::string regular_file_problem(const char* path) {
  OpenFile file(path);
  if (file.fd() < 0) return std::strerror(errno);
  off_t size = 0;
  return regular_problem(file.fd(), size);
}

}  // namespace korvani
