#include "app/command_line.h"

#include <algorithm>
#include <map>
#include <span>

#include "util/text.h"

namespace korvani {
namespace {

template <typename T>
struct Named {
  std::string_view name;
  T value;
};

constexpr Named<PeriodChoice> kPeriods[] = {{"last-30", PeriodChoice::last_30_days},
                                            {"last-365", PeriodChoice::last_365_days},
                                            {"this-month", PeriodChoice::this_month},
                                            {"this-year", PeriodChoice::this_year}};
constexpr Named<ReportFormat> kFormats[] = {
    {"table", ReportFormat::table}, {"csv", ReportFormat::csv}, {"json", ReportFormat::json}};
constexpr Named<Grouping> kGroupings[] = {
    {"day", Grouping::day}, {"week", Grouping::week}, {"month", Grouping::month}};

template <typename T, std::size_t N>
std::optional<T> named(const Named<T> (&table)[N], std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

constexpr std::string_view kValueOptions[] = {"--period", "--from", "--to", "--format", "--by"};

// The report's options as given, before their values are read.
struct RawOptions {
  std::map<std::string, std::string, std::less<>> values;
  bool password_stdin = false;

  const std::string* value(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  }
};

ParsedCommandLine failure(std::string message) { return {std::nullopt, std::move(message)}; }

// Takes one argument (and the value after it) into `raw`; "" or what is wrong.
std::string take_option(std::span<const std::string_view> args, std::size_t& i, RawOptions& raw) {
  const std::string_view arg = args[i];
  if (!arg.starts_with('-')) return "Unexpected argument: " + std::string(arg);
  const auto equals = arg.find('=');
  const std::string name(arg.substr(0, equals));
  if (name == "--password-stdin") {
    if (equals != std::string_view::npos) return name + " takes no value.";
    if (raw.password_stdin) return name + " is given twice.";
    raw.password_stdin = true;
    return {};
  }
  if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
      std::end(kValueOptions)) {
    return "Unknown option: " + name;  // never the value: it might be a secret typed there
  }
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    return name + " needs a value.";
  }
  if (!raw.values.emplace(name, value).second) return name + " is given twice.";
  return {};
}

// The preset or the custom range; "" or what is wrong.
std::string read_period(const RawOptions& raw, std::variant<PeriodChoice, Period>& period) {
  const std::string* preset = raw.value("--period");
  const std::string* from = raw.value("--from");
  const std::string* to = raw.value("--to");
  if (preset && (from || to)) return "Give one period: --period, or --from with --to.";
  if (preset) {
    const auto choice = named(kPeriods, *preset);
    if (!choice) {
      return "Unknown period \"" + *preset + "\" (use last-30, last-365, this-month or this-year).";
    }
    period = *choice;
    return {};
  }
  if (!from && !to) return "The report needs a period: --period, or --from with --to.";
  if (!from || !to) return "A custom range needs both --from and --to.";
  const auto start = parse_date_text(trim(*from));
  const auto end = parse_date_text(trim(*to));
  if (!start || !end) return "Invalid format. Please use YYYY-MM-DD.";
  if (std::chrono::sys_days(*start) > std::chrono::sys_days(*end)) {
    return "Start date must be before end date!";
  }
  period = custom_period(*start, *end);
  return {};
}

// --format and --by; "" or what is wrong.
std::string read_output(const RawOptions& raw, ReportOptions& report) {
  if (const std::string* format = raw.value("--format")) {
    const auto chosen = named(kFormats, *format);
    if (!chosen) return "Unknown format \"" + *format + "\" (use table, csv or json).";
    report.format = *chosen;
  }
  if (const std::string* by = raw.value("--by")) {
    const auto chosen = named(kGroupings, *by);
    if (!chosen) return "Unknown grouping \"" + *by + "\" (use day, week or month).";
    report.by = *chosen;
  }
  return {};
}

ParsedCommandLine parse_report(std::span<const std::string_view> args) {
  RawOptions raw;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::string error = take_option(args, i, raw); !error.empty()) return failure(error);
  }
  CommandLine line{.mode = Mode::report, .report = {}};
  line.report.password_stdin = raw.password_stdin;
  if (std::string error = read_period(raw, line.report.period); !error.empty()) {
    return failure(error);
  }
  if (std::string error = read_output(raw, line.report); !error.empty()) return failure(error);
  return {line, {}};
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args) {
  if (args.empty()) return {CommandLine{}, {}};
  const auto is_help = [](std::string_view arg) { return arg == "--help" || arg == "-h"; };
  if (std::any_of(args.begin(), args.end(), is_help)) {
    return {CommandLine{.mode = Mode::help, .report = {}}, {}};
  }
  if (args[0] == "--version") {
    if (args.size() > 1) return failure("Unexpected argument: " + std::string(args[1]));
    return {CommandLine{.mode = Mode::version, .report = {}}, {}};
  }
  if (args[0] == "report") return parse_report(std::span(args).subspan(1));
  if (args[0].starts_with('-')) {
    return failure("Unknown option: " + std::string(args[0].substr(0, args[0].find('='))));
  }
  return failure("Unknown command: " + std::string(args[0]));
}

Period resolve_period(const std::variant<PeriodChoice, Period>& period, LocalDateTime now) {
  if (const auto* choice = std::get_if<PeriodChoice>(&period)) return preset_period(*choice, now);
  return std::get<Period>(period);
}

std::string usage_text() {
  return R"(Usage: korvani                    sign in and use the interactive menu
       korvani report PERIOD [OPTIONS]
       korvani --help | --version

korvani report prints the worked days of a period without asking anything: the
report alone on standard output, every message on standard error.

PERIOD, one of:
  --period last-30|last-365|this-month|this-year   ending now, as in the menu
  --from YYYY-MM-DD --to YYYY-MM-DD                both dates included
OPTIONS:
  --format table|csv|json   table: the menu's table and statistics (default)
                            csv: header date,hours,details (week,hours,days or
                                 month,hours,days with --by); no statistics
                            json: {"period": {"start", "end"}, "by", "rows",
                                   "days_worked", "total_hours"}
  --by day|week|month       one row per day (default), per ISO week (2026-W07)
                            or per month (2026-02): hours summed, days counted
  --password-stdin          the password is the first line of standard input
Options take "--opt value" or "--opt=value". Rows run newest first.

Credentials: KORVANI_EMAIL and KORVANI_PASSWORD, from the environment or from a
.env file in the current folder (nothing else is read from it).

Exit status: 0 report printed (also an empty one), 1 sign-in failed, 2 usage
error or missing credentials, 3 nothing could be retrieved, 4 report printed but
a chunk failed (a gap), 5 the report could not be written, 128+n ended by
signal n (130 Ctrl-C).
)";
}

std::vector<std::vector<Span>> usage_error_lines(std::string_view message) {
  return {{{"korvani: " + std::string(message), Style::red}}, {{"Try 'korvani --help'."}}};
}

}  // namespace korvani
