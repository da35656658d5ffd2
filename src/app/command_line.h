#pragma once
// Reading the command line: the interactive program, help, version, `report` with its
// options, or `profile`. Pure: nothing is printed and nothing is read but the arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/grouping.h"
#include "report/period.h"
#include "report/report_formats.h"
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
  bool password_stdin = false;
  std::optional<std::string> output;  // the file the result replaces; none: standard output
};

struct ProfileCommandOptions {
  bool password_stdin = false;
};

enum class Mode { interactive, help, report_help, version, report, profile, profile_help };

struct CommandLine {
  Mode mode = Mode::interactive;
  ReportCommandOptions report;    // meaningful for Mode::report
  ProfileCommandOptions profile;  // meaningful for Mode::profile
};

// The command line, or a one-line message saying what is wrong with it.
using ParsedCommandLine = Result<CommandLine>;

// `args` are the arguments after the program's name. None: the interactive program.
// "korvani help [report]" is the help; otherwise "--help"/"-h" anywhere wins ("korvani report …
// --help" is the report's own help), then "--version"/"-V". Options take "--opt value" or
// "--opt=value", short ones "-p value" or "-pvalue"; the values of --period, --format and --by
// in any case. A mistyped command or option close to a known one is answered with the one meant.
ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args);

// The help a usage error points at.
enum class HelpTopic { program, report, profile };
// The report's help for a line that starts with `report`, otherwise the program's.
HelpTopic help_topic(const std::vector<std::string_view>& args);

// "korvani: {message}" in red and the hint "Try 'korvani --help'." (or, for the report, "Try
// 'korvani report --help'.").
std::vector<std::vector<Span>> usage_error_lines(std::string_view message,
                                                 HelpTopic topic = HelpTopic::program);

}  // namespace korvani
