#pragma once
// `korvani completion bash|zsh|fish`: the shell's completion script, made from the command
// table, so that what a shell offers is what the program takes.

#include <string>
#include <string_view>

#include "app/command_line/command_options.h"

namespace korvani {

// The completion script for `shell` (bash, zsh or fish): the commands, each command's options
// with their short forms, the words an option or operand takes with a line on each, file names
// for a file, nothing for a date; each summary as the table gives it.
std::string completion_script(std::string_view shell);

// The script for the shell the command line names, on standard output.
Result<CommandRun> completion_run(const RawOptions& raw);

}  // namespace korvani
