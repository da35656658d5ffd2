#pragma once
// The settings of this run, read from the settings file, .env and the environment.

#include <optional>
#include <string>

#include "app/settings/settings.h"
#include "terminal/console.h"
#include "util/result.h"

namespace korvani {

// The settings file at `path`, none when it does not exist, or the line that says why it is
// refused: one that may not be trusted (config_place.h) or does not read (parse_config).
Result<std::optional<ConfigFile>> read_config_file(const std::filesystem::path& path);

// The settings file (when there is one, and once it may be trusted), .env and the environment,
// as resolve_settings orders them, for the account `account_option` names (--account) or the
// one the environment or the file chooses. The notes on .env go to `messages`. The file's
// time_zone becomes the process's TZ when TZ is not set. Otherwise the one line that says what
// is wrong, nothing having been sent.
Result<Settings> load_settings(const std::optional<std::string>& account_option, Console& messages);

}  // namespace korvani
