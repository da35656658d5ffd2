/*
 * Opens a path once and asks every question of the resulting descriptor, so type, size, owner,
 * mode and text all belong to the same file even if the path is renamed over meanwhile. The type
 * check comes before the first read, so a FIFO or device is opened but not read. The descriptor
 * closes on every return path.
 */
#include "app/process/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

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
  // A copy would close the same descriptor a second time, by then perhaps another file's number.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// What `fd` is when it is a regular file.
Result<struct stat> regular_status(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return failure(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return failure("not a regular file");
  return info;
}

}  // namespace

Result<std::optional<std::string>> read_regular_file(const char* path, std::size_t max_bytes) {
  auto read = read_owned_file(path, max_bytes);
  if (!read) return failure(std::move(read.error()));
  // The outer result holds failure, the inner optional absence; an empty file is neither and gives
  // "".
  if (!*read) return std::nullopt;
  return std::move((*read)->text);
}

Result<std::optional<OwnedText>> read_owned_file(const char* path, std::size_t max_bytes) {
  OpenFile file(path);
  if (file.fd() < 0) {
    // errno is still open's here, as nothing runs between. A link to nothing also counts as
    // absent.
    if (errno == ENOENT) return std::nullopt;
    return failure(std::strerror(errno));
  }
  const Result<struct stat> status = regular_status(file.fd());
  if (!status) return failure(status.error());
  const std::string too_large = "larger than " + std::to_string(max_bytes / 1024) + " KiB";
  if (static_cast<std::size_t>(status->st_size) > max_bytes) return failure(too_large);
  // Read one byte past the limit, so that a file that grew since fstat is caught too.
  std::string text(max_bytes + 1, '\0');
  std::size_t used = 0;
  // Reads may come up short, so each resumes at `used`. With a limit of 4096, a 4096-byte file
  // ends on n == 0, while a grown one fills all 4097 bytes and is refused below.
  while (used < text.size()) {
    const ssize_t n = read(file.fd(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > max_bytes) return failure(too_large);
  text.resize(used);
  return OwnedText{std::move(text), status->st_uid, status->st_mode};
}

Result<void> check_regular_file(const char* path) {
  OpenFile file(path);
  // Unlike in read_owned_file, a missing file is a failure here.
  if (file.fd() < 0) return failure(std::strerror(errno));
  const Result<struct stat> status = regular_status(file.fd());
  if (!status) return failure(status.error());
  return {};
}

}  // namespace korvani
