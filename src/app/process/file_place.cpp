#include "app/process/file_place.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvani {
namespace {

std::string error_text(int error) { return std::strerror(error != 0 ? error : EIO); }

// Nothing for a regular file; otherwise why it cannot be replaced.
Result<void> check_regular(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return failure(error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) return failure("not a regular file");
  return {};
}

// Nothing when `entry`, found in the folder `folder` holds, may be used there.
Result<void> check_shared(const UniqueFd& folder, const struct stat& entry) {
  struct stat info {};
  if (fstat(folder.get(), &info) != 0) return failure(error_text(errno));
  if (may_use_in_shared_folder(entry, info, geteuid())) return {};
  return failure(S_ISLNK(entry.st_mode) ? kForeignLink : kForeignFile);
}

// Nothing when a new file may be made in `folder`.
Result<void> check_folder_takes_files(const std::string& folder) {
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return failure(error_text(errno));
  }
  return {};
}

// The folder that holds the regular file open at `fd` (described by `info`), as the kernel
// says where it opened it, with its name there; none when that cannot be told for sure (no
// /proc, or the name holds another file by now, or none, as after the file was deleted).
std::optional<FilePlace> holder(int fd, const struct stat& info) {
  std::string where(PATH_MAX, '\0');
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = readlink(proc.c_str(), where.data(), where.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= where.size() || where.front() != '/') {
    return std::nullopt;
  }
  where.resize(static_cast<std::size_t>(size));
  auto [folder, name] = split_path(where);
  UniqueFd opened(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat there {};
  if (!opened || name.empty() ||
      fstatat(opened.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
      there.st_dev != info.st_dev || there.st_ino != info.st_ino) {
    return std::nullopt;
  }
  return FilePlace{.folder = std::move(opened),
                   .folder_path = std::move(folder),
                   .name = std::move(name),
                   .existing = info};
}

// Where the link `path` leads, followed by the kernel (whose own rule for shared folders
// applies). A link to nothing makes the file it names.
Result<FilePlace> follow_link(const std::string& path) {
  bool created = false;
  UniqueFd file(open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!file && errno == ENOENT) {
    file = UniqueFd(
        open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode));
    created = static_cast<bool>(file);
  }
  if (!file) return failure(error_text(errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return failure(error_text(errno));
  if (auto regular = check_regular(info); !regular) return failure(regular.error());
  FilePlace place =
      holder(file.get(), info).value_or(FilePlace{.existing = info, .in_place = true});
  place.created = created;
  // Where the link leads is a folder too, maybe a shared one.
  if (!place.in_place) {
    if (auto shared = check_shared(place.folder, info); !shared) return failure(shared.error());
  }
  return place;
}

}  // namespace

bool may_use_in_shared_folder(const struct stat& entry, const struct stat& folder, uid_t user) {
  if (!S_ISLNK(entry.st_mode) && !S_ISREG(entry.st_mode)) return true;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared) return true;
  return entry.st_uid == user || entry.st_uid == folder.st_uid;
}

std::pair<std::string, std::string> split_path(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

Result<void> check_writable(const std::string& path) {
  const auto [folder, name] = split_path(path);
  if (name.empty()) return failure(error_text(EISDIR));
  const UniqueFd opened(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!opened) return failure(error_text(errno));
  struct stat entry {};
  if (fstatat(opened.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return failure(error_text(errno));
    return check_folder_takes_files(folder);
  }
  if (auto shared = check_shared(opened, entry); !shared) return shared;
  if (S_ISLNK(entry.st_mode)) {
    if (stat(path.c_str(), &entry) != 0) {
      // A link to nothing: the file it names is made only when written.
      if (errno == ENOENT) return {};
      return failure(error_text(errno));
    }
  }
  if (auto regular = check_regular(entry); !regular) return regular;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return failure(error_text(errno));
  return {};
}

Result<FilePlace> locate(const std::string& path) {
  auto [folder, name] = split_path(path);
  if (name.empty()) return failure(error_text(EISDIR));
  UniqueFd opened(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!opened) return failure(error_text(errno));
  struct stat entry {};
  if (fstatat(opened.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return failure(error_text(errno));
    return FilePlace{.folder = std::move(opened), .folder_path = folder, .name = name};
  }
  if (auto shared = check_shared(opened, entry); !shared) return failure(shared.error());
  if (S_ISLNK(entry.st_mode)) return follow_link(path);
  if (auto regular = check_regular(entry); !regular) return failure(regular.error());
  return FilePlace{
      .folder = std::move(opened), .folder_path = folder, .name = name, .existing = entry};
}

}  // namespace korvani
