#pragma once
// `korvani config`: the settings a run would use and where each came from; `--path` the
// settings file's path; `--accounts` the names of its accounts, for the completions.

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_options.h"
#include "app/settings/settings.h"
#include "terminal/style.h"

namespace korvani {

// What a setting is when nothing sets it, for `korvani config` to show.
struct SettingDefaults {
  std::string base_url;   // the built-in service
  std::string time_zone;  // the machine's zone
};

// One line a setting: its key, its value (the password only as where it would come from) and,
// dimmed, where it came from; first the settings file's path. Pure.
std::vector<std::vector<Span>> settings_lines(const Settings& settings,
                                              const SettingDefaults& defaults);

Result<CommandRun> config_run(const RawOptions& raw);

}  // namespace korvani
