#pragma once
// The texts of --help, put together from the command table.

#include <string>

#include "app/command_line/command_table.h"

namespace korvani {

// `korvani --help` for the menu, short: the program's usage, each command with its summary,
// the options most used, two examples and where the rest is. `korvani {command} --help`
// otherwise: its usage, its sections and the shared sections its page ends with.
std::string help_page(Command command);

}  // namespace korvani
