#include "app/process/replaced_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "terminal/interrupt.h"
#include "util/same_lines.h"

namespace korvani {
namespace {

std::string error_text(int error) { return std::strerror(error != 0 ? error : EIO); }

// The folder of `path` ("." for a bare name) and the name in it.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Where writing to `path` leads: `path` itself, or for a symbolic link the file it names (links
// in turn followed), which need not exist yet; as the shell's ">" would write.
Result<std::string> followed(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t size = readlink(path.c_str(), target.data(), target.size());
    if (size < 0) return failure(error_text(errno));
    target.resize(static_cast<std::size_t>(size));
    path = target.starts_with('/') ? target : split_path(path).first + "/" + target;
  }
  return failure(error_text(ELOOP));
}

// The permission bits of `path` (links followed) when it is a regular file; none when there is
// nothing there; otherwise why it cannot be replaced.
Result<std::optional<mode_t>> existing_mode(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return failure(error_text(errno));
  }
  if (S_ISDIR(info.st_mode)) return failure(error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) return failure("not a regular file");
  return info.st_mode & 0777;
}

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

// A new file "{folder}/.{name}.{random}" (the name cut to stay within the system's limit),
// created exclusively with `mode` less the umask; its descriptor, its name into `created`.
Result<int> create_beside(const std::string& folder, const std::string& name, mode_t mode,
                          std::string& created) {
  const std::string base = folder + "/." + name.substr(0, 200) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = base + random_letters();
    const int fd = ::open(created.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  created.clear();
  return failure(error_text(error));
}

// While held, the signals that end the program wait: a temporary file is never there without
// the handlers knowing it.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

// Flushes, syncs and closes `stream`: 0, or the errno of the first step that failed.
int finish_writing(std::FILE* stream) {
  int error = 0;
  if (std::fflush(stream) != 0) {
    error = errno;
  } else if (std::ferror(stream)) {
    error = EIO;
  } else if (fsync(fileno(stream)) != 0) {
    error = errno;
  }
  if (std::fclose(stream) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// `path` opened for reading when it is a regular file (without waiting on a FIFO put there
// meanwhile), else nullptr.
std::FILE* open_regular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  std::FILE* file = nullptr;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) file = fdopen(fd, "r");
  if (file == nullptr) close(fd);
  return file;
}

// Whether the file at `target` holds what `written` holds but for the lines that begin with
// `stamp`; not when either cannot be read.
bool unchanged(const std::string& written, const std::string& target, std::string_view stamp) {
  std::FILE* fresh = open_regular(written);
  std::FILE* old = fresh != nullptr ? open_regular(target) : nullptr;
  const bool same = old != nullptr && same_lines(fresh, old, stamp);
  if (old != nullptr) std::fclose(old);
  if (fresh != nullptr) std::fclose(fresh);
  return same;
}

// So that the rename itself outlives a crash of the system; a folder that cannot be synced
// still holds the file.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

ReplacedFile::~ReplacedFile() { discard(); }

Result<void> ReplacedFile::open(const std::string& path) {
  auto target = followed(path);
  if (!target) return failure(target.error());
  const auto mode = existing_mode(*target);
  if (!mode) return failure(mode.error());
  const auto [folder, name] = split_path(*target);
  if (name.empty()) return failure(error_text(EISDIR));
  const SignalsHeld held;
  const Result<int> fd = create_beside(folder, name, mode->value_or(0666), temporary_);
  if (!fd) return failure(fd.error());
  remove_on_interrupt(temporary_.c_str());
  // The umask may have taken bits the file had; at worst the new one stays more private.
  if (*mode) fchmod(*fd, **mode);
  stream_ = fdopen(*fd, "w");
  if (stream_ == nullptr) {
    const int error = errno;
    close(*fd);
    discard();
    return failure(error_text(error));
  }
  path_ = path;
  target_ = std::move(*target);
  return {};
}

Result<void> ReplacedFile::commit(std::string_view stamp) {
  if (stream_ == nullptr) return failure(error_text(EBADF));
  int error = finish_writing(std::exchange(stream_, nullptr));
  if (error == 0 && unchanged(temporary_, target_, stamp)) {
    // Its inode and times stay: nothing watching the file sees a change that is none.
    discard();
    return {};
  }
  if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    discard();
    return failure(error_text(error));
  }
  // Renamed: a signal now finds no temporary file to remove.
  remove_on_interrupt(nullptr);
  temporary_.clear();
  sync_folder(split_path(target_).first);
  return {};
}

void ReplacedFile::discard() {
  if (stream_ != nullptr) std::fclose(std::exchange(stream_, nullptr));
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  // Only once it is gone: a signal in between finds nothing to remove.
  remove_on_interrupt(nullptr);
  temporary_.clear();
}

}  // namespace korvani
