#pragma once
// `korvani` alone: the interactive program on the terminal, with the one transport of the run.

#include "app/command_line/command_options.h"

namespace korvani {

// The menu's run; it takes no options.
Result<CommandRun> menu_run(const RawOptions& raw);

}  // namespace korvani
