#pragma once
// The settings file's format, period, expect and workdays, as options a command line left
// out. Pure.

#include "app/command_line/command_options.h"
#include "app/settings/settings.h"

namespace korvani {

// `raw` with each of the file's values of `settings` that `command` takes, as the option the
// command line did not give: a period when no period option is given, a format when neither
// --format nor --output's name chooses one, workdays beside an expect from either. A format or
// period word `command` does not take ("ics" for the report) leaves the command's default.
RawOptions with_file_defaults(RawOptions raw, Command command, const Settings& settings);

}  // namespace korvani
