/*
 * Works out the path of the settings file from two environment values and reads the file under
 * conditions. read_trusted_config takes the text first, then puts the file, the folder it is named
 * in and the folder it resolves to through trust_fault. The text is handed out only after all
 * three pass; the first that doesn't ends the reading with its line.
 */
#include "app/settings/config_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/process/environment.h"
#include "app/process/regular_file.h"
#include "app/settings/config_file.h"

namespace korvani {
namespace {

// The folder that holds the file `path` names, after every link.
Result<std::string> real_folder(const std::filesystem::path& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it has to be released with
  // free and not delete.
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) return failure(std::strerror(errno));
  // If ~/.config/korvani/config.toml links to ~/dotfiles/korvani.toml, this gives the dotfiles
  // folder.
  return std::filesystem::path(real.get()).parent_path().string();
}

std::string cannot_read(const std::filesystem::path& path, const std::string& why) {
  return "korvani: cannot read " + path.string() + ": " + why;
}

}  // namespace

std::optional<std::filesystem::path> config_path(const std::optional<std::string>& xdg_config_home,
                                                 const std::optional<std::string>& home) {
  // A relative XDG_CONFIG_HOME is to be ignored: it would read another file in each folder.
  if (xdg_config_home && xdg_config_home->starts_with('/')) {
    return std::filesystem::path(*xdg_config_home) / "korvani" / "config.toml";
  }
  // An empty or relative home gives no path at all, which callers treat as having no settings
  // file.
  if (home && home->starts_with('/')) {
    return std::filesystem::path(*home) / ".config" / "korvani" / "config.toml";
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> this_config_path() {
  return config_path(filled_env("XDG_CONFIG_HOME"), filled_env("HOME"));
}

std::optional<std::string> trust_fault(const std::string& path, uid_t owner, mode_t mode,
                                       uid_t user) {
  if (owner != user && owner != 0) {
    return "korvani: " + path + " belongs to another user, so it is not read; it must be your own";
  }
  // Write permission for group or others is enough to refuse: 0644 passes, while 0664 has the
  // group's bit 0020 set.
  if ((mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "korvani: " + path +
           " can be changed by other users, so it is not read; run: chmod go-w " + path;
  }
  return std::nullopt;
}

Result<std::optional<std::string>> read_trusted_config(const std::filesystem::path& path) {
  auto read = read_owned_file(path.c_str(), kMaxConfigFileBytes);
  if (!read) return failure(cannot_read(path, read.error()));
  // A file that doesn't exist is no failure, and its folders, which may not exist either, are not
  // looked at.
  if (!*read) return std::nullopt;
  const uid_t user = geteuid();
  if (auto fault = trust_fault(path.string(), (*read)->owner, (*read)->mode, user)) {
    return failure(std::move(*fault));
  }
  // Its folder as named and the folder the file really is in: whoever may write to either
  // could put another file in its place.
  const Result<std::string> real = real_folder(path);
  if (!real) return failure(cannot_read(path, real.error()));
  for (const std::string& folder : {path.parent_path().string(), *real}) {
    struct stat info {};
    // stat follows links, so owner and mode are those of the folder itself and not of a link to
    // it.
    if (stat(folder.c_str(), &info) != 0) return failure(cannot_read(folder, std::strerror(errno)));
    if (auto fault = trust_fault(folder, info.st_uid, info.st_mode, user)) {
      return failure(std::move(*fault));
    }
  }
  return std::move((*read)->text);
}

}  // namespace korvani
