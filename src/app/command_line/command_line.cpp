#include "app/command_line/command_line.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "app/command_line/command_options.h"
#include "util/text.h"

namespace korvani {
namespace {

template <typename T>
struct Named {
  std::string_view name;
  T value;
};

constexpr Named<PeriodChoice> kPeriods[] = {
    {"last-30", PeriodChoice::last_30_days},      {"last-365", PeriodChoice::last_365_days},
    {"this-month", PeriodChoice::this_month},     {"this-year", PeriodChoice::this_year},
    {"last-month", PeriodChoice::last_month},     {"last-week", PeriodChoice::last_week},
    {"this-week", PeriodChoice::this_week},       {"today", PeriodChoice::today},
    {"yesterday", PeriodChoice::yesterday},       {"last-year", PeriodChoice::last_year},
    {"this-quarter", PeriodChoice::this_quarter}, {"last-quarter", PeriodChoice::last_quarter},
    {"next-7", PeriodChoice::next_7_days},        {"next-14", PeriodChoice::next_14_days},
    {"next-30", PeriodChoice::next_30_days},      {"next-week", PeriodChoice::next_week},
    {"next-month", PeriodChoice::next_month},
};
constexpr Named<ReportFormat> kFormats[] = {
    {"table", ReportFormat::table}, {"csv", ReportFormat::csv}, {"json", ReportFormat::json}};
constexpr Named<ShiftsFormat> kShiftsFormats[] = {{"table", ShiftsFormat::table},
                                                  {"csv", ShiftsFormat::csv},
                                                  {"json", ShiftsFormat::json},
                                                  {"ics", ShiftsFormat::ics}};
constexpr Named<Grouping> kGroupings[] = {
    {"day", Grouping::day}, {"week", Grouping::week}, {"month", Grouping::month}};
constexpr Named<RowOrder> kOrders[] = {{"oldest", RowOrder::oldest_first},
                                       {"newest", RowOrder::newest_first}};

constexpr CommandOption kReportOptions[] = {
    {.name = "--period", .short_name = 'p'},
    {"--month"},
    {"--year"},
    {"--from"},
    {"--to"},
    {.name = "--format", .short_name = 'f'},
    {.name = "--by", .short_name = 'b'},
    {"--order"},  // newest first unless "oldest"
    {.name = "--output", .short_name = 'o'},
    {"--password-stdin", false},
};
constexpr CommandOption kShiftsOptions[] = {
    {.name = "--period", .short_name = 'p'},
    {"--month"},
    {"--year"},
    {"--from"},
    {"--to"},
    {.name = "--format", .short_name = 'f'},
    {.name = "--output", .short_name = 'o'},
    {"--password-stdin", false},
};

CommandLine in_mode(Mode mode) {
  CommandLine line;
  line.mode = mode;
  return line;
}

// The value named `name` in any case.
template <typename T, std::size_t N>
std::optional<T> named(const Named<T> (&table)[N], std::string_view name) {
  const std::string lower = ascii_lower(name);
  for (const auto& entry : table) {
    if (entry.name == lower) return entry.value;
  }
  return std::nullopt;
}

template <typename T, std::size_t N>
std::vector<std::string_view> names(const Named<T> (&table)[N]) {
  std::vector<std::string_view> out;
  for (const auto& entry : table) out.push_back(entry.name);
  return out;
}

// The period names a command takes: the report only those of work done.
std::vector<std::string_view> period_names(Mode command) {
  std::vector<std::string_view> out;
  for (const auto& entry : kPeriods) {
    if (command == Mode::shifts || !looks_ahead(entry.value)) out.push_back(entry.name);
  }
  return out;
}

// The preset named `name` for `command`, or what is wrong.
Result<AskedPeriod> read_preset(std::string_view name, Mode command) {
  const auto choice = named(kPeriods, name);
  if (!choice) return failure(unknown_value("period", name, period_names(command)));
  if (command == Mode::report && looks_ahead(*choice)) {
    const std::string lower = ascii_lower(name);
    return failure(
        "The report counts work done; for the shifts ahead, run: korvani shifts "
        "--period " +
        lower);
  }
  return *choice;
}

// The preset, the month, the year or the custom range, or what is wrong. None given: the
// report needs one; the shifts keep `period` as it is.
Result<void> read_period(const RawOptions& raw, Mode command, AskedPeriod& period) {
  const std::string* preset = raw.value("--period");
  const std::string* month = raw.value("--month");
  const std::string* year = raw.value("--year");
  const std::string* from = raw.value("--from");
  const std::string* to = raw.value("--to");
  const int given = (preset != nullptr) + (month != nullptr) + (year != nullptr) +
                    (from != nullptr || to != nullptr);
  if (given > 1) {
    return failure("Give one period: --period, --month, --year, or --from with --to.");
  }
  if (given == 0) {
    if (command == Mode::shifts) return {};
    return failure("The report needs a period: --period, --month, --year, or --from with --to.");
  }
  Result<AskedPeriod> read = failure("A custom range needs both --from and --to.");
  if (preset) {
    read = read_preset(*preset, command);
  } else if (month) {
    read = parse_month(*month);
  } else if (year) {
    const auto parsed = parse_year(*year);
    read = parsed ? Result<AskedPeriod>(*parsed) : failure(parsed.error());
  } else if (from && to) {
    const auto range = custom_range(*from, *to);
    read = range ? Result<AskedPeriod>(*range) : failure(range.error());
  }
  if (!read) return failure(read.error());
  period = *read;
  return {};
}

// The value of option `name` chosen from `table`, taken in any case, into `chosen`.
template <typename T, std::size_t N>
Result<void> read_choice(const RawOptions& raw, std::string_view name, std::string_view what,
                         const Named<T> (&table)[N], T& chosen) {
  const std::string* value = raw.value(name);
  if (value == nullptr) return {};
  const auto found = named(table, *value);
  if (!found) return failure(unknown_value(what, *value, names(table)));
  chosen = *found;
  return {};
}

// --output: a file named, never an empty name.
Result<void> read_output_file(const RawOptions& raw, std::optional<std::string>& output) {
  const std::string* file = raw.value("--output");
  if (file == nullptr) return {};
  if (file->empty()) return failure("--output needs a file name.");
  output = *file;
  return {};
}

// The extension of the file `path` names, in lower case: "" for none, and for a name that only
// starts with a dot (a hidden file).
std::string extension(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return ascii_lower(name.substr(dot + 1));
}

// The extensions that name a data format; any other leaves the format to --format.
constexpr std::string_view kDataExtensions[] = {"csv", "json", "ics"};

// --output's extension chooses the format when --format is not given, and must agree with it
// when it is: from cron, a table in a calendar file would break the calendar without a word.
template <typename T, std::size_t N>
Result<void> fit_output_name(const RawOptions& raw, const std::optional<std::string>& output,
                             const Named<T> (&table)[N], T& format) {
  if (!output) return {};
  const std::string wanted = extension(*output);
  if (std::find(std::begin(kDataExtensions), std::end(kDataExtensions), wanted) ==
      std::end(kDataExtensions)) {
    return {};
  }
  const auto named_format = named(table, wanted);
  if (!named_format) {
    return failure("The report has no calendar form (" + *output +
                   "); for a calendar file, run: korvani shifts -o " + *output);
  }
  const std::string* given = raw.value("--format");
  if (given == nullptr) {
    format = *named_format;
  } else if (format != *named_format) {
    return failure("--format " + ascii_lower(*given) + " does not match " + *output +
                   ", whose name asks for " + wanted +
                   "; leave out --format or choose another name.");
  }
  return {};
}

ParsedCommandLine parse_report(std::span<const std::string_view> args) {
  auto raw = read_options(args, kReportOptions);
  if (!raw) return failure(raw.error());
  CommandLine line = in_mode(Mode::report);
  ReportCommandOptions& report = line.report;
  report.password_stdin = raw->password_stdin;
  for (auto read : {read_period(*raw, Mode::report, report.period),
                    read_choice(*raw, "--format", "format", kFormats, report.format),
                    read_choice(*raw, "--by", "grouping", kGroupings, report.by),
                    read_choice(*raw, "--order", "order", kOrders, report.order),
                    read_output_file(*raw, report.output)}) {
    if (!read) return failure(read.error());
  }
  if (auto fits = fit_output_name(*raw, report.output, kFormats, report.format); !fits) {
    return failure(fits.error());
  }
  return line;
}

ParsedCommandLine parse_shifts(std::span<const std::string_view> args) {
  auto raw = read_options(args, kShiftsOptions);
  if (!raw) return failure(raw.error());
  CommandLine line = in_mode(Mode::shifts);
  ShiftsCommandOptions& shifts = line.shifts;
  shifts.password_stdin = raw->password_stdin;
  for (auto read : {read_period(*raw, Mode::shifts, shifts.period),
                    read_choice(*raw, "--format", "format", kShiftsFormats, shifts.format),
                    read_output_file(*raw, shifts.output)}) {
    if (!read) return failure(read.error());
  }
  if (auto fits = fit_output_name(*raw, shifts.output, kShiftsFormats, shifts.format); !fits) {
    return failure(fits.error());
  }
  return line;
}

ParsedCommandLine parse_profile(std::span<const std::string_view> args) {
  CommandLine line = in_mode(Mode::profile);
  for (const std::string_view arg : args) {
    if (!arg.starts_with('-')) return failure("Unexpected argument: " + std::string(arg));
    const std::string name(arg.substr(0, arg.find('=')));
    // Never the value of an unknown option in the message: it might be a secret typed there.
    if (name != "--password-stdin") return failure(unknown("option", name, {"--password-stdin"}));
    if (name != arg) return failure(name + " takes no value.");
    if (line.profile.password_stdin) return failure(name + " is given twice.");
    line.profile.password_stdin = true;
  }
  return line;
}

struct Command {
  std::string_view name;
  Mode run;
  Mode help;
  ParsedCommandLine (*parse)(std::span<const std::string_view>);
};
constexpr Command kCommands[] = {
    {"report", Mode::report, Mode::report_help, parse_report},
    {"shifts", Mode::shifts, Mode::shifts_help, parse_shifts},
    {"profile", Mode::profile, Mode::profile_help, parse_profile},
};

const Command* command_named(std::string_view name) {
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const Command& c) { return c.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

std::vector<std::string_view> command_names() {
  std::vector<std::string_view> out;
  for (const auto& command : kCommands) out.push_back(command.name);
  return out;
}

// A command's own line: its help or the version when asked anywhere in it, else its options.
ParsedCommandLine parse_command(const Command& command, std::span<const std::string_view> args) {
  if (std::any_of(args.begin(), args.end(), is_help)) return in_mode(command.help);
  if (std::any_of(args.begin(), args.end(), is_version)) return in_mode(Mode::version);
  return command.parse(args);
}

// An option or command that is not a command's first word.
ParsedCommandLine misplaced(std::string_view first) {
  if (!first.starts_with('-')) {
    std::vector<std::string_view> known = command_names();
    known.push_back("help");
    return failure("Unknown command: " + std::string(first) +
                   did_you_mean(first, known, "'korvani ", "'"));
  }
  const std::string name = option_name(first);
  if (short_option(kReportOptions, first) != nullptr ||
      long_option(kReportOptions, name) != nullptr) {
    return failure(name + " is an option of the report: korvani report " + name + " ...");
  }
  std::vector<std::string_view> known = option_names(kReportOptions);
  known.insert(known.end(), {"--help", "--version"});
  return failure(not_an_option(first, known));
}

// `korvani help [command]`; a --help among them asks for the same.
ParsedCommandLine parse_help(std::span<const std::string_view> args) {
  std::vector<std::string_view> topics;
  std::copy_if(args.begin(), args.end(), std::back_inserter(topics),
               [](auto a) { return !is_help(a); });
  if (topics.empty()) return in_mode(Mode::help);
  if (topics.size() > 1) return failure("Unexpected argument: " + std::string(topics[1]));
  if (const Command* command = command_named(topics[0])) return in_mode(command->help);
  if (topics[0].starts_with('-')) return failure("Unexpected argument: " + std::string(topics[0]));
  return failure("Unknown command: " + std::string(topics[0]) +
                 did_you_mean(topics[0], command_names(), "'korvani help ", "'"));
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args) {
  if (args.empty()) return CommandLine{};
  if (const Command* command = command_named(args[0])) {
    return parse_command(*command, std::span(args).subspan(1));
  }
  if (args[0] == "help") return parse_help(std::span(args).subspan(1));
  if (std::any_of(args.begin(), args.end(), is_help)) return in_mode(Mode::help);
  if (is_version(args[0])) {
    if (args.size() > 1) return failure("Unexpected argument: " + std::string(args[1]));
    return in_mode(Mode::version);
  }
  return misplaced(args[0]);
}

HelpTopic help_topic(const std::vector<std::string_view>& args) {
  if (args.empty()) return HelpTopic::program;
  if (args[0] == "report") return HelpTopic::report;
  if (args[0] == "shifts") return HelpTopic::shifts;
  if (args[0] == "profile") return HelpTopic::profile;
  return HelpTopic::program;
}

std::vector<std::vector<Span>> usage_error_lines(std::string_view message, HelpTopic topic) {
  constexpr std::string_view kHints[] = {"Try 'korvani --help'.", "Try 'korvani report --help'.",
                                         "Try 'korvani profile --help'.",
                                         "Try 'korvani shifts --help'."};
  return {{{"korvani: " + std::string(message), Style::red}},
          {{std::string(kHints[static_cast<int>(topic)])}}};
}

}  // namespace korvani
