#pragma once
// Reading the command line: the interactive program, help, version, `report` or `shifts`
// with their options, or `profile`. Pure: nothing is printed and nothing is read but the arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/grouping.h"
#include "report/period.h"
#include "report/report_formats.h"
#include "report/shift_formats.h"
#include "terminal/style.h"
#include "util/result.h"

namespace korvani {

struct ReportCommandOptions {
  // A preset or calendar period, fixed against the clock when the report runs; a month; or a
  // range of two dates.
  AskedPeriod period = PeriodChoice::last_30_days;
  ReportFormat format = ReportFormat::table;
  Grouping by = Grouping::day;
  RowOrder order = RowOrder::newest_first;
  std::optional<std::string> output;  // the file to replace, when not standard output
  bool password_stdin = false;
};

struct ShiftsCommandOptions {
  AskedPeriod period = PeriodChoice::next_14_days;
  ShiftsFormat format = ShiftsFormat::table;
  std::optional<std::string> output;  // the file to replace, when not standard output
  bool password_stdin = false;
};

struct ProfileCommandOptions {
  bool password_stdin = false;
};

enum class Mode {
  interactive,
  help,
  report_help,
  version,
  report,
  profile,
  profile_help,
  shifts,
  shifts_help,
};

struct CommandLine {
  Mode mode = Mode::interactive;
  ReportCommandOptions report;    // meaningful for Mode::report
  ProfileCommandOptions profile;  // meaningful for Mode::profile
  ShiftsCommandOptions shifts;    // meaningful for Mode::shifts
};

// The command line, or a one-line message saying what is wrong with it.
using ParsedCommandLine = Result<CommandLine>;

// `args` are the arguments after the program's name. None: the interactive program.
// "korvani help [command]" is the help; otherwise "--help"/"-h" anywhere wins ("korvani report
// … --help" is the report's own help), then "--version"/"-V". Options take "--opt value" or
// "--opt=value", short ones "-p value" or "-pvalue"; the values of --period, --format, --by and
// --order in any case. The report refuses the periods ahead, pointing at `shifts`. An --output
// name ending in .csv, .json or .ics (any case) chooses that format, and an explicit --format
// that differs from it, or .ics for the report, is refused. A mistyped command or option close
// to a known one is answered with the one meant.
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args);

// The help a usage error points at.
enum class HelpTopic { program, report, profile, shifts };
// The command's help for a line that starts with a command, otherwise the program's.
HelpTopic help_topic(const std::vector<std::string_view>& args);

// "korvani: {message}" in red and the hint "Try 'korvani --help'." (or, for a command, "Try
// 'korvani {command} --help'.").
std::vector<std::vector<Span>> usage_error_lines(std::string_view message,
                                                 HelpTopic topic = HelpTopic::program);

}  // namespace korvani
