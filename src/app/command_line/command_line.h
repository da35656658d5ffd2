#pragma once
// Reading the command line against the command table: the interactive program, a command with
// its options ready to run, its help, or the version. Pure: nothing is printed and nothing is
// read but the arguments.

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_table.h"
#include "terminal/style.h"
#include "util/result.h"

namespace korvani {

// What the line asks of its command: to run it, its help, or the version.
enum class Ask { run, help, version };

struct CommandLine {
  Command command = Command::menu;  // the command named, or the help's; the menu for none
  Ask ask = Ask::run;
  CommandRun run;         // for Ask::run
  bool no_pager = false;  // for Ask::help: --no-pager given
};

// The command line, or a one-line message saying what is wrong with it.
using ParsedCommandLine = Result<CommandLine>;

// `args` are the arguments after the program's name. None: the interactive program.
// "korvani help [command]" is the help; otherwise "--help"/"-h" anywhere wins ("korvani report
// … --help" is the report's own help), then "--version"/"-V". Options take "--opt value" or
// "--opt=value", short ones "-p value" or "-pvalue"; words in any case. An option outside a
// command points at the first command that takes it; a mistyped command or option close to a
// known one is answered with the one meant. Each command reads its own options' values.
// "--no-pager" before the command, as git takes it, is the command's own (dropped for one
// that never pages); with the help, it is no_pager. So is "--account NAME" before it.
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args);

// The command whose help a usage error points at: the one `args` start with (not the help),
// otherwise the menu, whose help is the program's.
Command hint_command(const std::vector<std::string_view>& args);

// "korvani: {message}" in red and the hint "Try 'korvani --help'." (or, for a command, "Try
// 'korvani {command} --help'.").
std::vector<std::vector<Span>> usage_error_lines(std::string_view message,
                                                 Command command = Command::menu);

}  // namespace korvani
