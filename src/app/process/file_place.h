#pragma once
// Where writing to a path leads, as the shell's ">" would find it: the folder and the name of
// the file to replace. Links are followed by the kernel, never read by the program, so that
// the system's protection of shared folders (fs.protected_symlinks, fs.protected_regular)
// applies; the program applies the same rules itself for systems where it is off.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>

#include "app/process/unique_fd.h"
#include "util/result.h"

namespace korvani {

// The permission bits a new file is made with, less the umask: no one else may write it.
inline constexpr mode_t kNewFileMode = 0644;

// Why a link or a file in a shared folder is not used, as the failures below say it.
inline constexpr const char* kForeignLink =
    "a link another user made in a shared folder (not followed)";
inline constexpr const char* kForeignFile =
    "a file another user owns in a shared folder (not written)";

// Whether `user` may follow the link, or write the regular file, `entry` found in `folder`,
// by the kernel's rules: not when the folder is sticky and writable by all (/tmp) and
// `entry` belongs to neither the user nor the folder's owner. Anything else may be used.
bool may_use_in_shared_folder(const struct stat& entry, const struct stat& folder, uid_t user);

// The folder of `path` ("." for a bare name) and the name in it ("" after a final slash).
std::pair<std::string, std::string> split_path(const std::string& path);

// Nothing when `path` may be written as ">" would write it, found without making or changing
// anything: an existing regular file the user may write, a link to one or to nothing, or a
// new name in a folder that takes files. Otherwise why not, in a few words: "Is a directory",
// "not a regular file", "Permission denied", kForeignLink, kForeignFile, "No such file or
// directory".
Result<void> check_writable(const std::string& path);

// The file that writing to `path` replaces.
struct FilePlace {
  UniqueFd folder{};          // opened only to name files in, relative to it
  std::string folder_path{};  // the same folder, by name (the signal handlers remove by name)
  std::string name{};
  std::optional<struct stat> existing{};  // none: no file there yet
  // The file a link leads to could not be found by its folder and name (no /proc, or it
  // moved meanwhile): it can only be written in place, through the link.
  bool in_place = false;
  // Made empty just now, where a link leads to nothing (as ">" makes it); removed again when
  // nothing could be written into it.
  bool created = false;
};

// Where writing to `path` leads, for writing now. A link or a file is refused by
// may_use_in_shared_folder; a link is otherwise followed by the kernel, and the file it leads
// to made when there is none yet. Fails, saying why in a few words, also when it leads to a
// folder or anything but a regular file.
Result<FilePlace> locate(const std::string& path);

}  // namespace korvani
