// Reading the command line: which mode, which report options, and the one-line messages.

#include "app/command_line/command_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/commands/report_command.h"
#include "app/commands/shifts_command.h"
#include "support/captured_console.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace std::chrono;

// The options `command` reads from a line that parse_command_line takes.
template <typename Options>
Options options_of(const std::vector<std::string_view>& args,
                   const std::function<Result<Options>(const RawOptions&)>& read) {
  // The options start after the command word, so args[0] has to name a known command; its id tells
  // read_options whose options to accept.
  const auto raw = read_options(std::span(args).subspan(1), command_named(args[0])->id);
  EXPECT_TRUE(raw.has_value());
  const auto options = read(*raw);
  EXPECT_TRUE(options.has_value());
  // ASSERT macros cannot be used in a function that returns a value. A refused line is therefore
  // recorded as a failure by the EXPECT above, and the caller goes on with default options.
  return options.value_or(Options{});
}
// The template argument is spelled out because the compiler cannot deduce it from a lambda passed
// as a std::function.
ReportCommandOptions report_of(const std::vector<std::string_view>& args) {
  return options_of<ReportCommandOptions>(
      args, [](const RawOptions& raw) { return report_options(raw); });
}
ShiftsCommandOptions shifts_of(const std::vector<std::string_view>& args) {
  return options_of<ShiftsCommandOptions>(args, shifts_options);
}

// One command line without the program's name, and the whole message expected for it.
struct Line {
  std::vector<std::string_view> args;
  std::string error;  // "" when the line is accepted
};

// Pins the full wording of the refusals. A near misspelling earns a suggestion: "reprot" is one
// swap away from "report", while "foo" gets none. A value joined to an unknown option is left out
// of the message, so "--password=hunter2" is answered with "Unknown option: --password" and what
// was typed after it is not shown again.
TEST(CommandLine, RefusedLinesSayWhatIsWrongInOneLine) {
  // Some rows depend on how words are paired. In "-p -f" the second word is the value of the
  // first, so the complaint is about a period named "-f". A repeated option is refused even when
  // both values agree, and is named in its long form: "-p last-30 --period=last-30" reports
  // --period. A missing value is reported under the form typed, as in "-p needs a value." The
  // range from 1976-12-14 to 2026-12-15 is one day more than 50 years.
  const std::vector<Line> lines = {
      {.args = {"foo"}, .error = "Unknown command: foo"},
      {.args = {"reprot"}, .error = "Unknown command: reprot. Did you mean 'korvani report'?"},
      {.args = {"--period", "last-30"},
       .error = "--period is an option of the report: korvani report --period ..."},
      {.args = {"--month=2026-01"},
       .error = "--month is an option of the report: korvani report --month ..."},
      {.args = {"--verbose=yes"}, .error = "Unknown option: --verbose"},
      {.args = {"--hepl"}, .error = "Unknown option: --hepl. Did you mean --help?"},
      {.args = {"--version", "x"}, .error = "Unexpected argument: x"},
      {.args = {"report", "--perod", "last-30"},
       .error = "Unknown option: --perod. Did you mean --period?"},
      {.args = {"report", "--period", "last-month", "--fromat", "csv"},
       .error = "Unknown option: --fromat. Did you mean --format?"},
      {.args = {"report", "--period", "fortnight"},
       .error = "Unknown period \"fortnight\" (use last-30, last-365, this-month, this-year, "
                "last-month, last-week, this-week, today, yesterday, last-year, this-quarter or "
                "last-quarter)."},
      {.args = {"report", "--period", "Last-Weak"},
       .error = "Unknown period \"Last-Weak\" (use last-30, last-365, this-month, this-year, "
                "last-month, last-week, this-week, today, yesterday, last-year, this-quarter or "
                "last-quarter). Did you mean \"last-week\"?"},
      {.args = {"report", "-p", "-f"},
       .error = "Unknown period \"-f\" (use last-30, last-365, this-month, this-year, "
                "last-month, last-week, this-week, today, yesterday, last-year, this-quarter or "
                "last-quarter)."},
      {.args = {"report", "--month", "2026-13"},
       .error = "Invalid month. Please use YYYY-MM or MM."},
      {.args = {"report", "--month", "2026-1"},
       .error = "Invalid month. Please use YYYY-MM or MM."},
      {.args = {"report", "--month", "13"}, .error = "Invalid month. Please use YYYY-MM or MM."},
      {.args = {"report", "--year", "26"}, .error = "Invalid year. Please use YYYY."},
      {.args = {"report", "--year"}, .error = "--year needs a value."},
      {.args = {"report", "--month", "2026-01", "--period", "last-30"},
       .error = "Give one period: --period, --month, --year, or --from with --to."},
      {.args = {"report", "--year", "2026", "--month", "03"},
       .error = "Give one period: --period, --month, --year, or --from with --to."},
      {.args = {"report", "-p"}, .error = "-p needs a value."},
      {.args = {"report", "-p", "last-30", "--period=last-30"},
       .error = "--period is given twice."},
      {.args = {"report", "-plast-30", "-fcsv", "-f", "json"}, .error = "--format is given twice."},
      {.args = {"report", "-x", "1"}, .error = "Unknown option: -x"},
      {.args = {"report", "-p", "today", "-Phunter2"}, .error = "Unknown option: -P"},
      {.args = {"-f", "csv"}, .error = "-f is an option of the report: korvani report -f ..."},
      {.args = {"-bweek"}, .error = "-b is an option of the report: korvani report -b ..."},
      {.args = {"-Xhunter2"}, .error = "Unknown option: -X"},
      {.args = {"-Vx"}, .error = "-V takes no value."},
      {.args = {"report", "-p", "today", "-hx"}, .error = "-h takes no value."},
      {.args = {"hepl"}, .error = "Unknown command: hepl. Did you mean 'korvani help'?"},
      {.args = {"help", "foo"}, .error = "Unknown command: foo"},
      {.args = {"help", "reprot"},
       .error = "Unknown command: reprot. Did you mean 'korvani help report'?"},
      {.args = {"help", "report", "extra"}, .error = "Unexpected argument: extra"},
      {.args = {"help", "--version"}, .error = "Unexpected argument: --version"},
      {.args = {"report", "--period"}, .error = "--period needs a value."},
      {.args = {"report", "--period", "last-30", "--period", "last-30"},
       .error = "--period is given twice."},
      {.args = {"report", "--period", "last-30", "--from", "2026-01-01", "--to", "2026-01-02"},
       .error = "Give one period: --period, --month, --year, or --from with --to."},
      {.args = {"report", "--from", "2026-01-01"},
       .error = "A custom range needs both --from and --to."},
      {.args = {"report", "--to", "2026-01-01"},
       .error = "A custom range needs both --from and --to."},
      {.args = {"report", "--from", "2026-02-30", "--to", "2026-03-01"},
       .error = "Invalid format. Please use YYYY-MM-DD."},
      {.args = {"report", "--from", "2026-3-01", "--to", "2026-03-01"},
       .error = "Invalid format. Please use YYYY-MM-DD."},
      {.args = {"report", "--from=", "--to=2026-03-01"},
       .error = "Invalid format. Please use YYYY-MM-DD."},
      {.args = {"report", "--from", "2026-03-02", "--to", "2026-03-01"},
       .error = "Start date must be before end date!"},
      {.args = {"report", "--from", "0001-01-01", "--to", "9999-12-31"},
       .error = "A period may span at most 50 years."},
      {.args = {"report", "--from", "1976-12-14", "--to", "2026-12-15"},
       .error = "A period may span at most 50 years."},
      {.args = {"report", "--period", "last-30", "--format", "xml"},
       .error = "Unknown format \"xml\" (use table, chart, csv or json)."},
      {.args = {"report", "--period", "last-30", "--format", "jsno"},
       .error = "Unknown format \"jsno\" (use table, chart, csv or json). Did you mean \"json\"?"},
      {.args = {"report", "--period", "last-30", "-f", "JSNO"},
       .error = "Unknown format \"JSNO\" (use table, chart, csv or json). Did you mean \"json\"?"},
      {.args = {"report", "--period", "last-30", "--by", "year"},
       .error = "Unknown grouping \"year\" (use day, week or month)."},
      {.args = {"report", "--period", "last-30", "--order", "latest"},
       .error = "Unknown order \"latest\" (use oldest or newest)."},
      {.args = {"report", "--period", "last-30", "--order=olderst"},
       .error = "Unknown order \"olderst\" (use oldest or newest). Did you mean \"oldest\"?"},
      {.args = {"report", "--period", "last-30", "--order"}, .error = "--order needs a value."},
      {.args = {"report", "--period", "last-30", "--order", "oldest", "--order", "newest"},
       .error = "--order is given twice."},
      {.args = {"report", "--period", "last-30", "--ordre", "oldest"},
       .error = "Unknown option: --ordre. Did you mean --order?"},
      {.args = {"--order", "oldest"},
       .error = "--order is an option of the report: korvani report --order ..."},
      {.args = {"report", "--period", "last-30", "extra"}, .error = "Unexpected argument: extra"},
      {.args = {"report", "--period", "last-30", "--password", "hunter2"},
       .error = "Unknown option: --password"},
      {.args = {"report", "--period", "last-30", "--password=hunter2"},
       .error = "Unknown option: --password"},
      {.args = {"report", "--period", "last-30", "--password-stdin=yes"},
       .error = "--password-stdin takes no value."},
      {.args = {"report", "--period", "next-7"},
       .error = "The report counts work done; for the shifts ahead, run: korvani shifts --period "
                "next-7"},
      {.args = {"report", "-p", "Next-Month"},
       .error = "The report counts work done; for the shifts ahead, run: korvani shifts --period "
                "next-month"},
      {.args = {"report", "--period", "last-30", "--format", "ics"},
       .error = "Unknown format \"ics\" (use table, chart, csv or json)."},
      {.args = {"shifts", "--period", "next-6"},
       .error = "Unknown period \"next-6\" (use last-30, last-365, this-month, this-year, "
                "last-month, last-week, this-week, today, yesterday, last-year, this-quarter, "
                "last-quarter, next-7, next-14, next-30, next-week or next-month). Did you mean "
                "\"next-7\"?"},
      {.args = {"shifts", "-f", "ical"},
       .error = "Unknown format \"ical\" (use table, csv, json or ics)."},
      {.args = {"shifts", "--format", "chart"},
       .error = "Unknown format \"chart\" (use table, csv, json or ics)."},
      {.args = {"report", "--period", "last-30", "--hours", "minutes"},
       .error = "Unknown hours format \"minutes\" (use decimal or hm)."},
      {.args = {"shifts", "--hours=decimla"},
       .error = "Unknown hours format \"decimla\" (use decimal or hm). Did you mean \"decimal\"?"},
      {.args = {"profile", "--hours", "hm"}, .error = "Unknown option: --hours"},
      {.args = {"shifts", "--by", "week"}, .error = "Unknown option: --by"},
      {.args = {"shifts", "--order", "latest"},
       .error = "Unknown order \"latest\" (use oldest or newest)."},
      {.args = {"shifts", "--status", "abset"},
       .error = "Unknown status \"abset\" (use worked, planned, absent or not-worked). Did you "
                "mean \"absent\"?"},
      {.args = {"shifts", "--status=Worked,Holiday"},
       .error = "Unknown status \"Holiday\" (use worked, planned, absent or not-worked)."},
      {.args = {"shifts", "--status", "worked,,absent"},
       .error = "Unknown status \"\" (use worked, planned, absent or not-worked)."},
      {.args = {"shifts", "--status", ""},
       .error = "Unknown status \"\" (use worked, planned, absent or not-worked)."},
      {.args = {"shifts", "--status"}, .error = "--status needs a value."},
      {.args = {"shifts", "--status", "absent", "--status", "worked"},
       .error = "--status is given twice."},
      {.args = {"report", "--status", "absent"}, .error = "Unknown option: --status"},
      {.args = {"--status", "absent"},
       .error = "--status is an option of the shifts command: korvani shifts --status ..."},
      {.args = {"shifts", "--from", "2027-01-01"},
       .error = "A custom range needs both --from and --to."},
      {.args = {"shifts", "-p", "next-7", "--month", "2027-01"},
       .error = "Give one period: --period, --month, --year, or --from with --to."},
      {.args = {"shifts", "-o", "a.ics", "-ob.ics"}, .error = "--output is given twice."},
      {.args = {"shifts", "extra"}, .error = "Unexpected argument: extra"},
      {.args = {"shfits"}, .error = "Unknown command: shfits. Did you mean 'korvani shifts'?"},
      {.args = {"help", "shifs"},
       .error = "Unknown command: shifs. Did you mean 'korvani help shifts'?"},
      {.args = {"report", "--period", "last-30", "-o"}, .error = "-o needs a value."},
      {.args = {"report", "--period", "last-30", "--output="},
       .error = "--output needs a file name."},
      {.args = {"report", "--period", "last-30", "-oa.csv", "--output", "b.csv"},
       .error = "--output is given twice."},
  };
  for (const Line& line : lines) {
    const ParsedCommandLine parsed = parse_command_line(line.args);
    // All rows fail at the same source lines, so the expected message is attached to tell which
    // row it was.
    SCOPED_TRACE(line.error);
    // An accepted line has no error to read below, so the test stops here at the first one, and
    // later rows are not tried.
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), line.error);
    // This also guards the table: an expected text with a line break in it could pass the
    // comparison above but would fail here.
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos);
  }
}

// A request for help or the version is honoured before the options are judged: "report --from bad
// --help" is accepted although "bad" is no date. The word "help" makes the command after it the
// topic, so "help report" gives the same result as "report -h".
TEST(CommandLine, NoArgumentsIsTheInteractiveProgramAndHelpWinsAnywhere) {
  // `command` is the menu whenever the line names no command, also for help and version: "--help"
  // alone is the menu with Ask::help.
  struct Case {
    std::vector<std::string_view> args;
    Command command;
    Ask ask;
  };
  // The rows with --account before the command check that its value is not mistaken for the
  // command: in "--account w config" the command is config, not "w". With no command after it, as
  // in "--account work", the line still means the menu.
  const Case cases[] = {
      {.args = {}, .command = Command::menu, .ask = Ask::run},
      {.args = {"--help"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"-h"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"--period", "x", "-h"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"report", "--from", "bad", "--help"}, .command = Command::report, .ask = Ask::help},
      {.args = {"report", "-h"}, .command = Command::report, .ask = Ask::help},
      {.args = {"--version"}, .command = Command::menu, .ask = Ask::version},
      {.args = {"-V"}, .command = Command::menu, .ask = Ask::version},
      {.args = {"report", "--version"}, .command = Command::report, .ask = Ask::version},
      {.args = {"report", "--period", "x", "-V"}, .command = Command::report, .ask = Ask::version},
      {.args = {"report", "--period", "this-year"}, .command = Command::report, .ask = Ask::run},
      {.args = {"report"}, .command = Command::report, .ask = Ask::run},
      {.args = {"help"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"help", "--help"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"help", "report"}, .command = Command::report, .ask = Ask::help},
      {.args = {"help", "profile"}, .command = Command::profile, .ask = Ask::help},
      {.args = {"help", "report", "-h"}, .command = Command::report, .ask = Ask::help},
      {.args = {"shifts"}, .command = Command::shifts, .ask = Ask::run},
      {.args = {"shifts", "--period", "x", "--help"}, .command = Command::shifts, .ask = Ask::help},
      {.args = {"shifts", "-V"}, .command = Command::shifts, .ask = Ask::version},
      {.args = {"help", "shifts"}, .command = Command::shifts, .ask = Ask::help},
      // --account before the command is the command's own, as --no-pager is.
      {.args = {"--account", "work"}, .command = Command::menu, .ask = Ask::run},
      {.args = {"--account=work", "--no-pager"}, .command = Command::menu, .ask = Ask::run},
      {.args = {"--account", "work", "report"}, .command = Command::report, .ask = Ask::run},
      {.args = {"--account=work", "shifts", "-p", "next-7"},
       .command = Command::shifts,
       .ask = Ask::run},
      {.args = {"profile", "--account", "work"}, .command = Command::profile, .ask = Ask::run},
      {.args = {"config", "--account", "work"}, .command = Command::config, .ask = Ask::run},
      {.args = {"config", "--path"}, .command = Command::config, .ask = Ask::run},
      {.args = {"help", "config"}, .command = Command::config, .ask = Ask::help},
      {.args = {"--account", "w", "--no-pager", "config"},
       .command = Command::config,
       .ask = Ask::run},
      {.args = {"--no-pager", "--account", "w", "report"},
       .command = Command::report,
       .ask = Ask::run},
      {.args = {"--account", "w", "help"}, .command = Command::menu, .ask = Ask::help},
      {.args = {"--account", "w", "completion", "bash"},
       .command = Command::completion,
       .ask = Ask::run},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse_command_line(c.args);
    // The streamed text is evaluated only when the assertion fails, so error() is read only when
    // there is an error.
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // There is no SCOPED_TRACE in this loop, so the arguments are printed with each comparison to
    // identify the row.
    EXPECT_EQ(parsed->command, c.command) << ::testing::PrintToString(c.args);
    EXPECT_EQ(parsed->ask, c.ask) << ::testing::PrintToString(c.args);
  }
}

// Mixes both ways of giving a value in one line, "--format=json" beside "--period this-month",
// then reads a line with a period alone to pin the defaults of the other options.
TEST(CommandLine, ReportOptionsTakeSeparateOrJoinedValues) {
  // Parsing checks that the line is accepted, and report_of then reads the option values from the
  // words again. The two calls must therefore be given the same arguments.
  const auto parsed = parse_command_line(
      {"report", "--format=json", "--period", "this-month", "--by=week", "--password-stdin"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  const ReportCommandOptions report = report_of(
      {"report", "--format=json", "--period", "this-month", "--by=week", "--password-stdin"});
  // std::get throws if the period was read as another kind, such as a month or a custom range, and
  // GoogleTest reports that as a failure of this test.
  EXPECT_EQ(std::get<PeriodChoice>(report.period), PeriodChoice::this_month);
  EXPECT_EQ(report.format, ReportFormat::json);
  EXPECT_EQ(report.by, Grouping::week);
  EXPECT_TRUE(report.password_stdin);

  ASSERT_TRUE(parse_command_line({"report", "--period=last-365"}).has_value());
  // Apart from the period this line sets nothing, so the values below are the defaults: a table,
  // grouped by day, and no password from standard input.
  const ReportCommandOptions defaults = report_of({"report", "--period=last-365"});
  EXPECT_EQ(std::get<PeriodChoice>(defaults.period), PeriodChoice::last_365_days);
  EXPECT_EQ(defaults.format, ReportFormat::table);
  EXPECT_EQ(defaults.by, Grouping::day);
  EXPECT_FALSE(defaults.password_stdin);
}

// Covers names in mixed case, short options with a joined value ("-fjson") or a separate one ("-f
// CSV"), and the period that each line means on a fixed day.
TEST(CommandLine, ValuesAreTakenInAnyCaseAndShortOptionsWithSeparateOrJoinedValues) {
  // The format and grouping have defaults here, so a row states them only where they differ from a
  // table by day. Those defaults must stay equal to the program's, since they are compared for
  // every row.
  struct Case {
    std::vector<std::string_view> args;
    const char* period;  // its first and last date on 2026-12-15
    ReportFormat format = ReportFormat::table;
    Grouping by = Grouping::day;
  };
  // Worked out for 2026-12-15. A month without a year is taken in 2026, so "11" is November 2026
  // and "02" ends on the 28th, while 2024-02 ends on the 29th because 2024 is a leap year. Periods
  // still running stop today: this quarter is 1 October to 15 December, and the year 2026 ends on
  // 15 December, whereas 2024 runs to its last day.
  const Case cases[] = {
      {.args = {"report", "--period", "Last-Month"}, .period = "2026-11-01 2026-11-30"},
      {.args = {"report", "-p", "TODAY", "-f", "CSV", "-b", "Week"},
       .period = "2026-12-15 2026-12-15",
       .format = ReportFormat::csv,
       .by = Grouping::week},
      {.args = {"report", "-pyesterday", "-fjson", "-bMONTH"},
       .period = "2026-12-14 2026-12-14",
       .format = ReportFormat::json,
       .by = Grouping::month},
      {.args = {"report", "--period=This-Quarter", "--format=Json", "--by=DAY"},
       .period = "2026-10-01 2026-12-15",
       .format = ReportFormat::json},
      {.args = {"report", "-p", "last-QUARTER", "--format", "Table"},
       .period = "2026-07-01 2026-09-30"},
      {.args = {"report", "-plast-year", "-b", "week"},
       .period = "2025-01-01 2025-12-31",
       .by = Grouping::week},
      {.args = {"report", "--month", "11"}, .period = "2026-11-01 2026-11-30"},
      {.args = {"report", "--month=02"}, .period = "2026-02-01 2026-02-28"},
      {.args = {"report", "--month", "2024-02"}, .period = "2024-02-01 2024-02-29"},
      {.args = {"report", "--year", "2024", "-fcsv"},
       .period = "2024-01-01 2024-12-31",
       .format = ReportFormat::csv},
      {.args = {"report", "--year=2026"}, .period = "2026-01-01 2026-12-15"},
      // Without a period, this month so far.
      {.args = {"report"}, .period = "2026-12-01 2026-12-15"},
      {.args = {"report", "-f", "csv", "--by", "week"},
       .period = "2026-12-01 2026-12-15",
       .format = ReportFormat::csv,
       .by = Grouping::week},
  };
  // A fixed clock keeps the expected dates true on whatever day the test runs.
  const LocalDateTime now = make_local(year(2026) / 12 / 15, hours(10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const auto parsed = parse_command_line(c.args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // report_of reads the options of whichever command the first word names, so a row for another
    // command would be a mistake in the table.
    ASSERT_EQ(parsed->command, Command::report);
    const ReportCommandOptions report = report_of(c.args);
    // Called without a reach, this gives the report's view, in which a running period ends now.
    // The shifts test below passes Reach::whole and gets full periods.
    const Period period = resolve_period(report.period, now);
    // Only dates are compared, so a period ending at 10:00 today and one ending at midnight today
    // look the same here. The preset test further down checks the time of day.
    EXPECT_EQ(date_text(period.start) + " " + date_text(period.end), c.period);
    EXPECT_EQ(report.format, c.format);
    EXPECT_EQ(report.by, c.by);
  }
}

// File names keep their case and characters, unlike period and format names, which are matched in
// any case.
TEST(CommandLine, TheOutputFileIsTakenAsGivenInEveryForm) {
  // Rows hold only the tail of the line, because the command and its period are the same for all
  // of them.
  struct Case {
    std::vector<std::string_view> output;  // the arguments after the period
    std::optional<std::string> expected;   // none: standard output
  };
  // "-o -f" names a file called "-f", since an option that needs a value takes the next word
  // whatever it looks like. In "-o/tmp/x=y.json" the value starts right after the letter, so the
  // equals sign belongs to the name. "--output=out/a b.csv" shows that a blank inside a name is
  // kept.
  const Case cases[] = {
      {.output = {}, .expected = std::nullopt},
      {.output = {"--output", "Report.CSV"}, .expected = "Report.CSV"},
      {.output = {"--output=out/a b.csv"}, .expected = "out/a b.csv"},
      {.output = {"-o", "-f"}, .expected = "-f"},
      {.output = {"-o/tmp/x=y.json", "-f", "json"}, .expected = "/tmp/x=y.json"},
  };
  for (const Case& c : cases) {
    // The row's own words are appended after the period, as a user would type them.
    std::vector<std::string_view> args = {"report", "--period", "last-month"};
    args.insert(args.end(), c.output.begin(), c.output.end());
    const ParsedCommandLine parsed = parse_command_line(args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // Both sides are optionals, so a missing --output has to come back as no value; an empty name
    // would not match it.
    EXPECT_EQ(report_of(args).output, c.expected) << ::testing::PrintToString(c.output);
  }
}

// The enum's number is the index into the names, so this list must follow the order in which
// ReportFormat declares its values. That order differs from the one in the messages, which put
// chart second. A format added to the enum needs its name here as well.
std::string format_name(ReportFormat format) {
  constexpr const char* kNames[] = {"table", "csv", "json", "chart"};
  return kNames[static_cast<int>(format)];
}
// The same lookup for the other enum, whose fourth name is ics instead of chart. The two lists
// cannot be merged, because number 3 means a different format in each.
std::string format_name(ShiftsFormat format) {
  constexpr const char* kNames[] = {"table", "csv", "json", "ics"};
  return kNames[static_cast<int>(format)];
}

// Without --format, a file named *.csv, *.json or *.ics (any case) gets that format; with one,
// the two must agree. Any other name leaves the format to --format or the default.
TEST(CommandLine, TheOutputFilesExtensionChoosesTheFormatAndAClashIsRefused) {
  // The last two fields hold either a format name or a whole error message, so one row can be
  // accepted by one command and refused by the other. "-o x.ics" is such a row: a calendar for the
  // shifts, an error for the report.
  struct Case {
    std::vector<std::string_view> args;  // after the command and its period
    std::string report;                  // the report's format, or what is wrong with the line
    std::string shifts;                  // the same for the shifts
  };
  // Shared by the rows that write to x.ics. It is also the answer when "-f table" is given, so for
  // the report the calendar file is refused before any clash is considered. With "-f ics" the
  // unknown format is reported instead.
  const std::string no_calendar =
      "The report has no calendar form (x.ics); for a calendar file, run: korvani shifts -o "
      "x.ics";
  // Only the last extension of the last path part counts: "x.csv.txt" and "out.csv/list" choose
  // nothing, and ".csv" has no name before its dot. "x.table" chooses nothing either, although
  // table is a format. An unknown format is reported ahead of a clash: for "-o x.csv -f chart" the
  // shifts reject chart itself, while the report, which knows chart, complains that the name asks
  // for csv.
  const Case cases[] = {
      {.args = {}, .report = "table", .shifts = "table"},
      {.args = {"-f", "json"}, .report = "json", .shifts = "json"},
      {.args = {"-o", "x.csv"}, .report = "csv", .shifts = "csv"},
      {.args = {"-ox.CSV"}, .report = "csv", .shifts = "csv"},
      {.args = {"--output=out.d/Shifts.Json"}, .report = "json", .shifts = "json"},
      {.args = {"-o", "x.ics"}, .report = no_calendar, .shifts = "ics"},
      {.args = {"-o", "x.txt.ICS"},
       .report = "The report has no calendar form (x.txt.ICS); for a calendar file, run: "
                 "korvani shifts -o x.txt.ICS",
       .shifts = "ics"},
      {.args = {"-o", "x.csv", "-f", "CSV"}, .report = "csv", .shifts = "csv"},
      {.args = {"--format=json", "--output", "x.json"}, .report = "json", .shifts = "json"},
      {.args = {"-o", "x.ics", "-f", "ics"},
       .report = "Unknown format \"ics\" (use table, chart, csv or json).",
       .shifts = "ics"},
      {.args = {"-o", "x.ics", "-f", "table"},
       .report = no_calendar,
       .shifts = "--format table does not match x.ics, whose name asks for ics; leave out "
                 "--format or choose another name."},
      {.args = {"-o", "x.CSV", "-f", "Json"},
       .report = "--format json does not match x.CSV, whose name asks for csv; leave out "
                 "--format or choose another name.",
       .shifts = "--format json does not match x.CSV, whose name asks for csv; leave out "
                 "--format or choose another name."},
      {.args = {"-o", "x.json", "-f", "table"},
       .report = "--format table does not match x.json, whose name asks for json; leave out "
                 "--format or choose another name.",
       .shifts = "--format table does not match x.json, whose name asks for json; leave out "
                 "--format or choose another name."},
      // Any other name: the format as --format says, or the table.
      {.args = {"-o", "x.txt", "-f", "json"}, .report = "json", .shifts = "json"},
      {.args = {"-o", "x.txt", "-f", "chart"},
       .report = "chart",
       .shifts = "Unknown format \"chart\" (use table, csv, json or ics)."},
      {.args = {"-o", "x.csv", "-f", "chart"},
       .report = "--format chart does not match x.csv, whose name asks for csv; leave out "
                 "--format or choose another name.",
       .shifts = "Unknown format \"chart\" (use table, csv, json or ics)."},
      {.args = {"-o", "x.csv.txt"}, .report = "table", .shifts = "table"},
      {.args = {"-o", "x.table", "-f", "csv"}, .report = "csv", .shifts = "csv"},
      {.args = {"-o", "schedule"}, .report = "table", .shifts = "table"},
      {.args = {"-o", "x."}, .report = "table", .shifts = "table"},
      {.args = {"-o", ".csv"}, .report = "table", .shifts = "table"},  // a hidden file's name
      {.args = {"-o", "out.csv/list", "-f", "json"}, .report = "json", .shifts = "json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Each row is tried with both commands. The period is last-month because the report and the
    // shifts both accept it, so any refusal comes from the row's own words.
    for (const std::string_view command : {"report", "shifts"}) {
      std::vector<std::string_view> args = {command, "--period", "last-month"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ParsedCommandLine parsed = parse_command_line(args);
      // Folds the two possible outcomes into one string, so that a single comparison covers
      // accepted and refused lines. The error has to be tested first: a refused line has no
      // command to look at, and its options are not to be read.
      const std::string outcome = !parsed ? parsed.error()
                                  : parsed->command == Command::report
                                      ? format_name(report_of(args).format)
                                      : format_name(shifts_of(args).format);
      // The command is added to the failure text, because the trace above shows only the words
      // that both runs share.
      EXPECT_EQ(outcome, command == "report" ? c.report : c.shifts) << command;
    }
  }
}

// The shifts accept periods that lie ahead as well as the past ones known to the report, and use
// the next two weeks when none is given.
TEST(CommandLine, ShiftsTakeThePeriodsAheadAndTheReportsOnesAndListTheNextTwoWeeksByDefault) {
  // The last three fields carry the defaults, a table on standard output without a password from
  // standard input, so a row names only what it changes.
  struct Case {
    std::vector<std::string_view> args;
    const char* period;  // its first and last date at 2026-12-15 10:00, whole periods
    ShiftsFormat format = ShiftsFormat::table;
    std::optional<std::string> output = std::nullopt;
    bool password_stdin = false;
  };
  // 2026-12-15 is a Tuesday. The default ends 14 days later, on the 29th, and next-7 ends on the
  // 22nd, so today is included on top of the days counted. Weeks run from Monday to Sunday:
  // next-week is the 21st to the 27th and last-week the 7th to the 13th.
  const Case cases[] = {
      {.args = {"shifts"}, .period = "2026-12-15 2026-12-29"},
      {.args = {"shifts", "-p", "NEXT-7", "-f", "ICS", "-o", "shifts.ics"},
       .period = "2026-12-15 2026-12-22",
       .format = ShiftsFormat::ics,
       .output = "shifts.ics"},
      {.args = {"shifts", "--period=next-week", "--format=csv", "--password-stdin"},
       .period = "2026-12-21 2026-12-27",
       .format = ShiftsFormat::csv,
       .password_stdin = true},
      {.args = {"shifts", "-pnext-month", "-fjson"},
       .period = "2027-01-01 2027-01-31",
       .format = ShiftsFormat::json},
      {.args = {"shifts", "--period", "this-month"}, .period = "2026-12-01 2026-12-31"},
      {.args = {"shifts", "--period", "last-week"}, .period = "2026-12-07 2026-12-13"},
      // A month or year still to come is what a schedule is for.
      {.args = {"shifts", "--month", "2027-02"}, .period = "2027-02-01 2027-02-28"},
      {.args = {"shifts", "--year", "2027"}, .period = "2027-01-01 2027-12-31"},
      {.args = {"shifts", "--from", "2026-12-24", "--to", "2027-01-02"},
       .period = "2026-12-24 2027-01-02"},
  };
  // The same moment as in the report's test above, so that the two sets of dates can be compared.
  const LocalDateTime now = make_local(year(2026) / 12 / 15, hours(10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const auto parsed = parse_command_line(c.args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    ASSERT_EQ(parsed->command, Command::shifts);
    const ShiftsCommandOptions shifts = shifts_of(c.args);
    // With Reach::whole a running period is not cut at the clock: this-month ends on 31 December
    // here, where the report would stop on the 15th.
    const Period period = resolve_period(shifts.period, now, Reach::whole);
    EXPECT_EQ(date_text(period.start) + " " + date_text(period.end), c.period);
    EXPECT_EQ(shifts.format, c.format);
    // A row without a file expects no value at all, which stands for standard output.
    EXPECT_EQ(shifts.output, c.output);
    EXPECT_EQ(shifts.password_stdin, c.password_stdin);
  }
}

// This is the report's default. The shifts have the opposite one, oldest first, which their own
// test below pins.
TEST(CommandLine, TheOrderIsNewestFirstUnlessAskedInAnyCase) {
  // Only the words after the period vary, and the single value checked is the order read from
  // them.
  struct Case {
    std::vector<std::string_view> order;  // the arguments after the period
    RowOrder expected;
  };
  // The first row gives no --order and so pins the default. The row with --by and --format shows
  // that other options beside it do not disturb the order.
  const Case cases[] = {
      {.order = {}, .expected = RowOrder::newest_first},
      {.order = {"--order", "oldest"}, .expected = RowOrder::oldest_first},
      {.order = {"--order=newest"}, .expected = RowOrder::newest_first},
      {.order = {"--order", "Oldest"}, .expected = RowOrder::oldest_first},
      {.order = {"--order=OLDEST", "--by", "week", "--format", "csv"},
       .expected = RowOrder::oldest_first},
      {.order = {"--order", "NewEst"}, .expected = RowOrder::newest_first},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> args = {"report", "--period", "last-month"};
    args.insert(args.end(), c.order.begin(), c.order.end());
    const ParsedCommandLine parsed = parse_command_line(args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // The row's words are printed on failure, since several rows expect the same order and the
    // value alone would not identify one.
    EXPECT_EQ(report_of(args).order, c.expected) << ::testing::PrintToString(c.order);
  }
}

// Both commands share the hours option and its decimal default. The chart is checked here for the
// report; the shifts refuse it in the tests above.
TEST(CommandLine, HoursAreDecimalUnlessAskedAndTheChartIsAFormatOfTheReport) {
  // The first word of `args` decides below which command's options are read, so a row must start
  // with "report" or "shifts".
  struct Case {
    std::vector<std::string_view> args;
    HoursFormat expected;
  };
  // "HM" in capitals shows that the value is matched in any case, and the rows without --hours pin
  // the default for each command.
  const Case cases[] = {
      {.args = {"report", "-p", "last-month"}, .expected = HoursFormat::decimal},
      {.args = {"report", "-p", "last-month", "--hours", "HM"}, .expected = HoursFormat::hm},
      {.args = {"report", "-p", "last-month", "--hours=decimal"}, .expected = HoursFormat::decimal},
      {.args = {"shifts"}, .expected = HoursFormat::decimal},
      {.args = {"shifts", "--hours", "hm", "-f", "csv"}, .expected = HoursFormat::hm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The two commands have options of different types, so the choice cannot be made with one
    // expression. Whatever does not start with "report" is read as shifts.
    if (c.args[0] == "report") {
      EXPECT_EQ(report_of(c.args).hours, c.expected);
    } else {
      EXPECT_EQ(shifts_of(c.args).hours, c.expected);
    }
  }
  // A chart can be combined with a grouping: both values must survive when given on the same line.
  const auto chart = report_of({"report", "-p", "last-month", "-f", "Chart", "-b", "week"});
  EXPECT_EQ(chart.format, ReportFormat::chart);
  EXPECT_EQ(chart.by, Grouping::week);
}

// The statuses a comma list names, in any case and any order, and the shifts' order, oldest
// first unless asked.
TEST(CommandLine, ShiftsTakeTheStatusesToListAndTheirOrder) {
  // `statuses` is compared as text: the names that kept_names gives for a narrowed choice, or
  // "every" when nothing is left out. `order` defaults to oldest first, the opposite of the
  // report.
  struct Case {
    std::vector<std::string_view> args;  // after "shifts"
    const char* statuses;                // by name; every one when not narrowed
    RowOrder order = RowOrder::oldest_first;
  };
  // The order of the list does not matter: "Absent,worked" reads back as "worked or absent".
  // Blanks around a name are dropped, a repeated name counts once, and naming all four statuses is
  // the same as naming none. An empty name between commas is not tolerated; the table of refused
  // lines covers that.
  const Case cases[] = {
      {.args = {}, .statuses = "every"},
      {.args = {"--status", "absent"}, .statuses = "absent"},
      {.args = {"--status=Worked,PLANNED"}, .statuses = "worked or planned"},
      {.args = {"--status", " not-worked , absent"}, .statuses = "absent or not worked"},
      {.args = {"--status", "planned,planned"}, .statuses = "planned"},
      {.args = {"--status", "worked,planned,absent,not-worked"}, .statuses = "every"},
      {.args = {"--order", "newest"}, .statuses = "every", .order = RowOrder::newest_first},
      {.args = {"--order=Oldest", "--status", "absent", "-f", "json"},
       .statuses = "absent",
       .order = RowOrder::oldest_first},
      {.args = {"-p", "last-month", "--order", "NEWEST", "--status", "Absent,worked"},
       .statuses = "worked or absent",
       .order = RowOrder::newest_first},
  };
  for (const Case& c : cases) {
    // Most rows give no period, which is allowed for this command, so the words after "shifts" can
    // be the row's alone.
    std::vector<std::string_view> args = {"shifts"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const ParsedCommandLine parsed = parse_command_line(args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    const ShiftsCommandOptions shifts = shifts_of(args);
    // The choice is asked whether it is narrowed first, so the word "every" comes from this test
    // and not from kept_names. Both branches become a std::string, so the comparison is by
    // content.
    EXPECT_EQ(shifts.statuses.narrowed() ? kept_names(shifts.statuses) : "every", c.statuses);
    EXPECT_EQ(shifts.order, c.order);
  }
}

// The first date has blanks around it, which are ignored. The start may equal the end: only a
// start after the end is refused, as the table of refused lines shows.
TEST(CommandLine, ACustomRangeIsMidnightOfBothDatesAndEqualDatesAreAccepted) {
  const std::vector<std::string_view> args = {"report", "--from", " 2026-03-01\t",
                                              "--to=2026-03-01"};
  const auto parsed = parse_command_line(args);
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  // The clock stands at 10:00 two weeks after the range, so a time of day leaking into the period
  // would show in the comparisons below.
  const LocalDateTime now = make_local(year(2026) / 3 / 15, hours(10));
  const Period period = resolve_period(report_of(args).period, now);
  // Both ends are midnight of 1 March. The end marks the last date itself and not the close of
  // that day, so code using such a period has to count the end date in.
  EXPECT_EQ(period.start, make_local(year(2026) / 3 / 1));
  EXPECT_EQ(period.end, make_local(year(2026) / 3 / 1));
}

// A preset counted in days keeps the time of day, unlike a custom range, which starts and ends at
// midnight.
TEST(CommandLine, APresetIsFixedAgainstTheClockLikeTheMenu) {
  const LocalDateTime now = make_local(year(2026) / 3 / 15, hours(10), minutes(30));
  const auto parsed = parse_command_line({"report", "--period", "last-30"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  const Period period = resolve_period(report_of({"report", "--period", "last-30"}).period, now);
  // The period ends at the very minute of the clock, not at the end of the day.
  EXPECT_EQ(period.end, now);
  // Thirty days back from 15 March: 15 days reach 28 February, as 2026 is no leap year, and 15
  // more reach the 13th, still at 10:30.
  EXPECT_EQ(period.start, make_local(year(2026) / 2 / 13, hours(10), minutes(30)));
}

// Gathers refusals about --account, --path and --accounts. The option --account is accepted in
// front of completion, as an earlier test shows, but not after it.
TEST(CommandLine, AnAccountNeedsItsNameAndConfigShowsOneThingAtATime) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // The list is written inside the loop header and lives until the loop ends, so the reference `c`
  // stays valid. The row with both --path and --accounts checks that config refuses two requests
  // at once, while "report --path" shows that --path is unknown to the report.
  for (const Case& c : {
           Case{{"--account"}, "--account needs a value."},
           Case{{"completion", "bash", "--account", "w"}, "Unknown option: --account"},
           Case{{"config", "--path", "--accounts"}, "Give one of --path and --accounts."},
           Case{{"report", "--path"}, "Unknown option: --path"},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedCommandLine parsed = parse_command_line(c.args);
    ASSERT_FALSE(parsed.has_value());
    // Only the beginning is compared, so a suggestion added after the message would not fail the
    // row.
    EXPECT_THAT(parsed.error(), ::testing::StartsWith(c.error));
  }
}

// The profile command has one option of its own in this table besides help and version. Options of
// the report, such as --period, are unknown to it.
TEST(CommandLine, ProfileTakesOnlyThePasswordFromStandardInput) {
  // The defaults describe a plain accepted run, so the row for "profile" alone needs nothing but
  // its arguments.
  struct Case {
    std::vector<std::string_view> args;
    Ask ask = Ask::run;
    bool password_stdin = false;
    std::string error = {};  // "" when the line is accepted
  };
  // "--pasword-stdin" appears twice with different outcomes. Together with --help the line is
  // accepted, because help is honoured before the options are judged; alone it is refused with a
  // suggestion. "--password-stdin=x" is refused as a known option that takes no value, and "x" is
  // not repeated.
  const Case cases[] = {
      {.args = {"profile"}},
      {.args = {"profile", "--password-stdin"}, .password_stdin = true},
      {.args = {"profile", "--pasword-stdin", "--help"}, .ask = Ask::help},
      {.args = {"profile", "-V"}, .ask = Ask::version},
      {.args = {"profil"}, .error = "Unknown command: profil. Did you mean 'korvani profile'?"},
      {.args = {"profile", "--period", "last-30"}, .error = "Unknown option: --period"},
      {.args = {"profile", "--pasword-stdin"},
       .error = "Unknown option: --pasword-stdin. Did you mean --password-stdin?"},
      // Never the value of an unknown option: it might be a secret typed there.
      {.args = {"profile", "--token=s3cret"}, .error = "Unknown option: --token"},
      {.args = {"profile", "--password-stdin=x"}, .error = "--password-stdin takes no value."},
      {.args = {"profile", "--password-stdin", "--password-stdin"},
       .error = "--password-stdin is given twice."},
      {.args = {"profile", "me"}, .error = "Unexpected argument: me"},
  };
  for (const Case& c : cases) {
    // The last word names the row on failure. back() needs a row with at least one word, so an
    // empty line cannot be added here.
    SCOPED_TRACE(c.args.back());
    const ParsedCommandLine parsed = parse_command_line(c.args);
    // A refused row ends with the comparison of its message, because there is no command or
    // request to check after it.
    if (!c.error.empty()) {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error(), c.error);
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->command, Command::profile);
    EXPECT_EQ(parsed->ask, c.ask);
    // Read directly and not through options_of, because the only thing to check is one flag.
    const auto raw = read_options(std::span(c.args).subspan(1), Command::profile);
    // The help row contains a misspelt option, which read_options need not accept, so the flag is
    // looked at only for lines that would run.
    if (c.ask == Ask::run) {
      EXPECT_EQ(raw->flag("--password-stdin"), c.password_stdin);
    }
  }
}

// Checks the two lines first as text, then as printed on a console with colour and on one without.
TEST(CommandLine, AUsageErrorIsTheMessageThenTheHint) {
  const auto lines = usage_error_lines("Unknown command: foo");
  // The program's name is put in front of the message here, so the messages compared in the other
  // tests do not contain it.
  const std::vector<std::string> read = {"korvani: Unknown command: foo", "Try 'korvani --help'."};
  EXPECT_EQ(test::plain(lines), read);
  // With colour the message stands out and the hint is plain text; without, both are plain.
  test::CapturedConsole color(/*color=*/true);
  color.console().print_lines(lines);
  const std::vector<std::string> shown = color.lines();
  // Stops before the indexing below if there are not exactly two lines.
  ASSERT_EQ(shown.size(), 2u);
  // With colour the line must differ from the plain text and yet contain it unbroken, so styling
  // may surround the message but not split it. The exact codes are left open.
  EXPECT_NE(shown[0], read[0]);
  EXPECT_NE(shown[0].find(read[0]), std::string::npos);
  // The hint has to come out byte for byte the same, which shows that it carries no styling even
  // on a console with colour.
  EXPECT_EQ(shown[1], read[1]);
  test::CapturedConsole plain;
  plain.console().print_lines(lines);
  EXPECT_EQ(plain.lines(), read);
}

// The hint depends on the arguments alone: hint_command looks at the line, and usage_error_lines
// words the result.
TEST(CommandLine, AUsageErrorAfterACommandPointsAtItsHelp) {
  struct Case {
    std::vector<std::string_view> args;
    const char* hint;
  };
  // Only a command in first place counts. "--period x report" names the report too late, "reprot"
  // is no command, and "help report x" starts with help, so all three get the general hint, as
  // does an empty line. A wrong option after a real command does not matter: "report --perod x"
  // still points at the report's help.
  const Case cases[] = {
      {.args = {"report", "--perod", "x"}, .hint = "Try 'korvani report --help'."},
      {.args = {"report"}, .hint = "Try 'korvani report --help'."},
      {.args = {"profile", "--perod"}, .hint = "Try 'korvani profile --help'."},
      {.args = {"shifts", "-p", "x"}, .hint = "Try 'korvani shifts --help'."},
      {.args = {"reprot", "--period", "x"}, .hint = "Try 'korvani --help'."},
      {.args = {"help", "report", "x"}, .hint = "Try 'korvani --help'."},
      {.args = {"--period", "x", "report"}, .hint = "Try 'korvani --help'."},
      {.args = {}, .hint = "Try 'korvani --help'."},
  };
  for (const Case& c : cases) {
    // The message is the same for all rows, also where it does not fit the arguments, since only
    // the hint is under test.
    const auto lines = usage_error_lines("Unexpected argument: x", hint_command(c.args));
    const std::vector<std::string> read = {"korvani: Unexpected argument: x", c.hint};
    EXPECT_EQ(test::plain(lines), read);
  }
}

}  // namespace
}  // namespace korvani
