#include "app/process/replaced_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/process/file_place.h"
#include "app/process/unique_fd.h"
#include "terminal/interrupt.h"
#include "util/same_lines.h"

namespace korvani {
namespace {

std::string error_text(int error) { return std::strerror(error != 0 ? error : EIO); }

// Eight letters or digits, random: the part of a temporary name nobody can guess.
std::string random_letters() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned long long bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
    // Guessable, but still safe: the file is created exclusively and never followed.
    bits = static_cast<unsigned long long>(
               std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<unsigned long long>(getpid()) << 32);
  }
  std::string out;
  for (int i = 0; i < 8; ++i, bits /= kLetters.size()) out += kLetters[bits % kLetters.size()];
  return out;
}

// While held, the signals that end the program wait: a temporary file is never there without
// the handlers knowing it.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t ending = ending_signals();
    pthread_sigmask(SIG_BLOCK, &ending, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

// Writes all of `text` to `fd` from the file's start, counting the bytes in `written`: 0, or
// the errno of the write that failed.
int write_from_start(int fd, std::string_view text, std::size_t& written) {
  while (written < text.size()) {
    const ssize_t n =
        pwrite(fd, text.data() + written, text.size() - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// The file `place` names opened with `flags`: by its folder and name, never through a link
// put there since; through `path` when it could only be reached that way.
int open_place(const FilePlace& place, const std::string& path, int flags) {
  if (place.in_place) return open(path.c_str(), flags, kNewFileMode);
  return openat(place.folder.get(), place.name.c_str(), flags | O_NOFOLLOW, kNewFileMode);
}

// Whether the file `place` names holds `text` but for the lines that begin with `stamp`;
// not when it cannot be read.
bool unchanged(const FilePlace& place, const std::string& path, std::string_view text,
               std::string_view stamp) {
  if (!place.existing) return false;
  UniqueFd file(open_place(place, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::FILE* old = fdopen(file.get(), "r");
  if (old == nullptr) return false;
  file.release();
  static char none = 0;
  std::FILE* fresh =
      fmemopen(text.empty() ? &none : const_cast<char*>(text.data()), text.size(), "r");
  const bool same = fresh != nullptr && same_lines(fresh, old, stamp);
  if (fresh != nullptr) std::fclose(fresh);
  std::fclose(old);
  return same;
}

// So that the rename itself outlives a crash of the system; a folder that cannot be synced
// still holds the file.
void sync_folder(const UniqueFd& folder) {
  const UniqueFd opened(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened) fsync(opened.get());
}

// A new file beside the one a FilePlace names, under a hidden name made from its name, known
// to the signal handlers while it is there; removed unless renamed over that file.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() { discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes it beside `place`'s file, exclusively, with `mode` less the umask: 0, or errno.
  int create(const FilePlace& place, mode_t mode) {
    // Appended piece by piece: g++ 12 at -O3 sees a false overlap in "." + std::string.
    std::string base(1, '.');
    base.append(place.name, 0, 200).push_back('.');
    const SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = base + random_letters();
      fd_ = UniqueFd(openat(place.folder.get(), name_.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
      if (fd_) {
        folder_ = place.folder.get();
        path_ = place.folder_path + "/" + name_;
        remove_on_interrupt(path_.c_str());
        return 0;
      }
      if (errno != EEXIST) break;
    }
    const int error = errno;
    name_.clear();
    return error;
  }

  int fd() const { return fd_.get(); }

  // Writes `text` into it, syncs and closes it: 0, or errno.
  int write(std::string_view text) {
    std::size_t written = 0;
    int error = write_from_start(fd_.get(), text, written);
    if (error == 0 && fsync(fd_.get()) != 0) error = errno;
    const int closed = fd_.close();
    return error != 0 ? error : closed;
  }

  // Renames it over `place`'s file, whose folder is then synced: 0, or errno.
  int rename_over(const FilePlace& place) {
    if (renameat(folder_, name_.c_str(), folder_, place.name.c_str()) != 0) return errno;
    // Renamed: a signal now finds no temporary file to remove.
    remove_on_interrupt(nullptr);
    name_.clear();
    sync_folder(place.folder);
    return 0;
  }

 private:
  void discard() {
    fd_.close();
    if (name_.empty()) return;
    unlinkat(folder_, name_.c_str(), 0);
    // Only once it is gone: a signal in between finds nothing to remove.
    remove_on_interrupt(nullptr);
    name_.clear();
  }

  UniqueFd fd_;
  int folder_ = -1;   // the FilePlace's, which outlives this
  std::string name_;  // in the folder; "" when there is none
  std::string path_;  // for the signal handlers
};

enum class Replaced { done, in_place_instead };

// Writes `text` into a temporary file beside `place`'s file and renames it over that file.
// When the folder takes no new file, or the new file could not have the old one's owner and
// group, nothing is left and the file is to be written in place instead.
Result<Replaced> replace(const FilePlace& place, std::string_view text) {
  TemporaryFile temporary;
  if (const int error = temporary.create(place, place.existing ? 0600 : kNewFileMode); error != 0) {
    if (place.existing) return Replaced::in_place_instead;
    return failure(error_text(error));
  }
  if (place.existing) {
    const struct stat& old = *place.existing;
    if (fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) return Replaced::in_place_instead;
    if (fchmod(temporary.fd(), old.st_mode & 0777) != 0) return failure(error_text(errno));
  }
  if (const int error = temporary.write(text); error != 0) return failure(error_text(error));
  if (const int error = temporary.rename_over(place); error != 0) {
    return failure(error_text(error));
  }
  return Replaced::done;
}

// Writes `text` over the file `place` names as ">" would (made when it is not there), then
// cuts it to that length and syncs it.
std::expected<void, ReplacedFile::Failure> write_in_place(const FilePlace& place,
                                                          const std::string& path,
                                                          std::string_view text) {
  using Failure = ReplacedFile::Failure;
  UniqueFd file(open_place(place, path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return std::unexpected(Failure{error_text(errno), place.created});
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return std::unexpected(Failure{error_text(errno)});
  if (!S_ISREG(info.st_mode)) return std::unexpected(Failure{"not a regular file"});
  std::size_t written = 0;
  int error = write_from_start(file.get(), text, written);
  if (error == 0 && ftruncate(file.get(), static_cast<off_t>(text.size())) != 0) error = errno;
  if (error == 0 && fsync(file.get()) != 0) error = errno;
  if (error == 0) error = file.close();
  if (error != 0) {
    return std::unexpected(Failure{error_text(error), written > 0 || place.created});
  }
  return {};
}

// Removes the empty file made through a link to nothing, when it is still that file.
void remove_created(const FilePlace& place) {
  struct stat info {};
  if (!place.created || place.in_place || !place.existing ||
      fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      info.st_ino != place.existing->st_ino || info.st_dev != place.existing->st_dev ||
      info.st_size != 0) {
    return;
  }
  unlinkat(place.folder.get(), place.name.c_str(), 0);
}

}  // namespace

ReplacedFile::~ReplacedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::free(contents_);
}

Result<void> ReplacedFile::open(const std::string& path) {
  if (auto writable = check_writable(path); !writable) return writable;
  stream_ = open_memstream(&contents_, &size_);
  if (stream_ == nullptr) return failure(error_text(errno));
  path_ = path;
  return {};
}

std::expected<void, ReplacedFile::Failure> ReplacedFile::commit(std::string_view stamp) {
  if (stream_ == nullptr) return std::unexpected(Failure{error_text(EBADF)});
  if (std::fclose(std::exchange(stream_, nullptr)) != 0) {
    return std::unexpected(Failure{error_text(errno)});
  }
  const std::string_view text(contents_ != nullptr ? contents_ : "", size_);
  const auto place = locate(path_);
  if (!place) return std::unexpected(Failure{place.error()});
  // Its inode and times stay: nothing watching the file sees a change that is none.
  if (unchanged(*place, path_, text, stamp)) return {};
  // Renamed over, a file's other links would keep the old contents.
  const bool linked = place->existing && place->existing->st_nlink > 1;
  if (!place->in_place && !linked) {
    const auto replaced = replace(*place, text);
    if (!replaced) {
      remove_created(*place);
      return std::unexpected(Failure{replaced.error()});
    }
    if (*replaced == Replaced::done) return {};
  }
  return write_in_place(*place, path_, text);
}

}  // namespace korvani
