#pragma once
// Where the settings file is, and whether it may be trusted: a file that someone else can
// change could send the password, or run a command, where they choose.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "util/result.h"

namespace korvani {

// $XDG_CONFIG_HOME/korvani/config.toml (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/korvani/config.toml; none without an absolute home.
std::optional<std::filesystem::path> config_path(const std::optional<std::string>& xdg_config_home,
                                                 const std::optional<std::string>& home);

// The path for this process, from its environment: none without HOME or XDG_CONFIG_HOME, as
// for a job started with an emptied environment.
std::optional<std::filesystem::path> this_config_path();

// Nothing when a file or folder at `path` owned by `owner` with `mode` may be trusted by `user`:
// it is theirs (or root's) and no one else may write to it. Otherwise the line to show, which
// says what to run.
std::optional<std::string> trust_fault(const std::string& path, uid_t owner, mode_t mode,
                                       uid_t user);

// The file's text when it exists, once it, its folder and the folder it really is in (after
// links) pass trust_fault for this user; otherwise the line that says why it is not read.
Result<std::optional<std::string>> read_trusted_config(const std::filesystem::path& path);

}  // namespace korvani
