/*
 * Turns the arguments after the program's name into a CommandLine, or into a message for the first
 * thing found wrong. parse_command_line chooses a parser by the first word. A report is read in
 * two steps: take_option gathers the raw text into RawOptions, then read_period, read_output and
 * read_order give it meaning, so a malformed option is told before a bad value. The name tables
 * serve both the lookups and the choices and suggestions in messages. help_topic and
 * usage_error_lines shape what is shown when parsing fails.
 */
#include "app/command_line.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <span>

#include "util/text.h"

namespace korvani {
namespace {

// One row of a table from a typed word to its value. Names must be in lower case, since named()
// lowers the typed word and then compares exactly.
template <typename T>
struct Named {
  std::string_view name;
  T value;
};

// Messages list the choices in the order of the rows, and a row added here is both accepted and
// suggested without other changes to the parsing.
constexpr Named<PeriodChoice> kPeriods[] = {
    {"last-30", PeriodChoice::last_30_days},      {"last-365", PeriodChoice::last_365_days},
    {"this-month", PeriodChoice::this_month},     {"this-year", PeriodChoice::this_year},
    {"last-month", PeriodChoice::last_month},     {"last-week", PeriodChoice::last_week},
    {"this-week", PeriodChoice::this_week},       {"today", PeriodChoice::today},
    {"yesterday", PeriodChoice::yesterday},       {"last-year", PeriodChoice::last_year},
    {"this-quarter", PeriodChoice::this_quarter}, {"last-quarter", PeriodChoice::last_quarter},
};
constexpr Named<ReportFormat> kFormats[] = {
    {"table", ReportFormat::table}, {"csv", ReportFormat::csv}, {"json", ReportFormat::json}};
constexpr Named<Grouping> kGroupings[] = {
    {"day", Grouping::day}, {"week", Grouping::week}, {"month", Grouping::month}};
constexpr Named<RowOrder> kOrders[] = {{"oldest", RowOrder::oldest_first},
                                       {"newest", RowOrder::newest_first}};

// These words are compared as typed, unlike the values in the tables above: "-V" asks for the
// version, "-v" does not.
constexpr std::string_view kHelp[] = {"--help", "-h"};
constexpr std::string_view kVersion[] = {"--version", "-V"};

// The value named `name` in any case.
template <typename T, std::size_t N>
std::optional<T> named(const Named<T> (&table)[N], std::string_view name) {
  const std::string lower = ascii_lower(name);
  for (const auto& entry : table) {
    if (entry.name == lower) return entry.value;
  }
  return std::nullopt;
}

// Works for any table whose rows have a `name`, kReportOptions included. The views point at string
// literals, so they stay valid after the call.
template <typename T, std::size_t N>
std::vector<std::string_view> names(const T (&table)[N]) {
  std::vector<std::string_view> out;
  for (const auto& entry : table) out.push_back(entry.name);
  return out;
}

bool is_one_of(std::string_view arg, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), arg) != words.end();
}

// The options of `korvani report`.
struct ReportOption {
  std::string_view name;
  // The default suits most rows; an option without a value has to say false, or take_option would
  // consume the argument after it.
  bool takes_value = true;
  // Stays 0 for an option that has only a long form.
  char short_name = 0;  // "-p value" or "-pvalue" for "--period value"
};
// The read_ functions fetch values by these exact names, so a name changed here must change there
// too.
constexpr ReportOption kReportOptions[] = {
    {.name = "--period", .short_name = 'p'},
    {"--month"},
    {"--year"},
    {"--from"},
    {"--to"},
    {.name = "--format", .short_name = 'f'},
    {.name = "--by", .short_name = 'b'},
    {.name = "--output", .short_name = 'o'},
    {"--order"},  // newest first unless "oldest"
    {"--password-stdin", false},
};

// The pointer is into the constant table, so callers may keep it; null means no such option.
const ReportOption* report_option(std::string_view name) {
  const auto* found = std::find_if(std::begin(kReportOptions), std::end(kReportOptions),
                                   [&](const ReportOption& o) { return o.name == name; });
  return found == std::end(kReportOptions) ? nullptr : found;
}

// The option of a short one ("-p" or "-pvalue"), or none.
const ReportOption* short_option(std::string_view arg) {
  // A lone "-" has no letter, and a second dash marks a long option. Only the letter is compared,
  // so "-ptoday" finds --period.
  if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  const auto* found = std::find_if(std::begin(kReportOptions), std::end(kReportOptions),
                                   [&](const ReportOption& o) { return o.short_name == arg[1]; });
  return found == std::end(kReportOptions) ? nullptr : found;
}

// ". Did you mean {the known word closest to `word`}?", or "" when none is close.
std::string did_you_mean(std::string_view word, const std::vector<std::string_view>& known,
                         std::string_view before = "", std::string_view after = "") {
  const auto meant = closest_word(word, known);
  // The empty result lets callers append this to a message without asking whether there was a
  // suggestion.
  if (!meant) return {};
  return ". Did you mean " + std::string(before) + std::string(*meant) + std::string(after) + "?";
}

// "Unknown {what}: {word}", and the word meant.
std::string unknown(std::string_view what, std::string_view word,
                    const std::vector<std::string_view>& known) {
  return "Unknown " + std::string(what) + ": " + std::string(word) + did_you_mean(word, known);
}

// "Unknown {what} "{value}" (use a, b or c)." and the value meant.
std::string unknown_value(std::string_view what, std::string_view value,
                          const std::vector<std::string_view>& known) {
  std::string choices;
  for (std::size_t i = 0; i < known.size(); ++i) {
    // With three names, i = 1 adds ", " and i = 2 adds " or "; a single name gets neither.
    if (i > 0) choices += i + 1 == known.size() ? " or " : ", ";
    choices += known[i];
  }
  // The guess is made on lower case, as the lookup is, while the message quotes the value as it
  // was typed. A suggestion ends in "?", so the full stop is added only when there is none.
  const std::string meant = did_you_mean(ascii_lower(value), known, "\"", "\"");
  return "Unknown " + std::string(what) + " \"" + std::string(value) + "\" (use " + choices + ")" +
         (meant.empty() ? "." : meant);
}

// An unknown option as a message names it: a long one without "=value", a short one without
// what follows its letter ("-xvalue"); either might be a secret typed there.
std::string option_name(std::string_view arg) {
  return std::string(arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg.substr(0, 2));
}

// What is wrong with an argument that is no known option: "-Vx" is -V given a value.
std::string not_an_option(std::string_view arg, const std::vector<std::string_view>& known) {
  const std::string name = option_name(arg);
  // The two differ only when something was cut off, as in "--help=x" or "-Vx". The name alone is a
  // known option then, so calling it unknown would mislead.
  if (name != arg && (is_one_of(name, kHelp) || is_one_of(name, kVersion))) {
    return name + " takes no value.";
  }
  return unknown("option", name, known);
}

// The report's options as given, before their values are read.
struct RawOptions {
  // Keyed by the long name whichever form was typed, so "-p" and "--period" together count as a
  // repeat. std::less<> lets find() take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
  bool password_stdin = false;

  // Null when the option was not given, which differs from a pointer to an empty string when it
  // was given as "--output=". The pointer is into the map and lasts as long as `raw` does.
  const std::string* value(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  }
};

// Takes `option`'s value, from `joined` or else the next argument, into `raw`, or says what is
// wrong.
Result<void> take_value(const ReportOption& option, std::string_view shown,
                        std::optional<std::string_view> joined,
                        std::span<const std::string_view> args, std::size_t& i, RawOptions& raw) {
  std::string_view value;
  // A joined value counts even when empty: "--output=" does not reach for the next argument.
  if (joined) {
    value = *joined;
  } else if (i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, so "--from --to" makes "--to" the value
    // of --from. Moving the caller's `i` keeps its loop from reading the value as an option.
    value = args[++i];
  } else {
    return failure(std::string(shown) + " needs a value.");
  }
  // emplace leaves an existing entry as it is and reports that in `second`, which is how a repeat
  // is noticed.
  if (!raw.values.emplace(option.name, value).second) {
    return failure(std::string(option.name) + " is given twice.");
  }
  return {};
}

// Takes one argument (and the value after it) into `raw`, or says what is wrong.
Result<void> take_option(std::span<const std::string_view> args, std::size_t& i, RawOptions& raw) {
  const std::string_view arg = args[i];
  if (!arg.starts_with('-')) return failure("Unexpected argument: " + std::string(arg));
  // Short forms come first; a long option starts with two dashes, so short_option gives null and
  // it goes on below.
  if (const ReportOption* option = short_option(arg)) {
    const std::string_view shown = arg.substr(0, 2);
    return take_value(*option, shown, arg.size() > 2 ? std::optional(arg.substr(2)) : std::nullopt,
                      args, i, raw);
  }
  const auto equals = arg.find('=');
  // Without "=", `equals` is npos and substr takes the whole argument.
  const std::string name(arg.substr(0, equals));
  const ReportOption* option = report_option(name);
  if (option == nullptr) return failure(not_an_option(arg, names(kReportOptions)));
  // A flag is handled apart, since take_value would demand a value. It has no entry in
  // `raw.values`, so its repeat is caught through the bool.
  if (!option->takes_value) {
    if (equals != std::string_view::npos) return failure(name + " takes no value.");
    if (raw.password_stdin) return failure(name + " is given twice.");
    raw.password_stdin = true;
    return {};
  }
  return take_value(
      *option, name,
      equals != std::string_view::npos ? std::optional(arg.substr(equals + 1)) : std::nullopt, args,
      i, raw);
}

// The preset, the month or the custom range, or what is wrong.
Result<void> read_period(const RawOptions& raw, ReportCommandOptions& report) {
  const std::string* preset = raw.value("--period");
  const std::string* month = raw.value("--month");
  const std::string* year = raw.value("--year");
  const std::string* from = raw.value("--from");
  const std::string* to = raw.value("--to");
  // Counts ways of naming a period, not options: --from and --to together are one way. "--month"
  // with "--to" gives 2 and is refused.
  const int given = (preset != nullptr) + (month != nullptr) + (year != nullptr) +
                    (from != nullptr || to != nullptr);
  if (given > 1) {
    return failure("Give one period: --period, --month, --year, or --from with --to.");
  }
  if (given == 0) {
    return failure("The report needs a period: --period, --month, --year, or --from with --to.");
  }
  if (preset) {
    const auto choice = named(kPeriods, *preset);
    if (!choice) return failure(unknown_value("period", *preset, names(kPeriods)));
    report.period = *choice;
    return {};
  }
  if (month) {
    const auto parsed = parse_month(*month);
    if (!parsed) return failure(parsed.error());
    report.period = *parsed;
    return {};
  }
  if (year) {
    const auto parsed = parse_year(*year);
    if (!parsed) return failure(parsed.error());
    report.period = *parsed;
    return {};
  }
  // Exactly one way was given and the three others are ruled out, so at least one end of the range
  // is there; this catches the missing one.
  if (!from || !to) return failure("A custom range needs both --from and --to.");
  const auto range = custom_range(*from, *to);
  if (!range) return failure(range.error());
  report.period = *range;
  return {};
}

// --format, --by and --output, or what is wrong.
Result<void> read_output(const RawOptions& raw, ReportCommandOptions& report) {
  // Each setting is written only when its option was given; otherwise `report` keeps the default
  // it came with.
  if (const std::string* file = raw.value("--output")) {
    if (file->empty()) return failure("--output needs a file name.");
    report.output = *file;
  }
  if (const std::string* format = raw.value("--format")) {
    const auto chosen = named(kFormats, *format);
    if (!chosen) return failure(unknown_value("format", *format, names(kFormats)));
    report.format = *chosen;
  }
  if (const std::string* by = raw.value("--by")) {
    const auto chosen = named(kGroupings, *by);
    if (!chosen) return failure(unknown_value("grouping", *by, names(kGroupings)));
    report.by = *chosen;
  }
  return {};
}

// --order, taken in any case, or what is wrong.
Result<void> read_order(const RawOptions& raw, ReportCommandOptions& report) {
  if (const std::string* order = raw.value("--order")) {
    const auto chosen = named(kOrders, ascii_lower(*order));
    if (!chosen) return failure(unknown_value("order", *order, names(kOrders)));
    report.order = *chosen;
  }
  return {};
}

ParsedCommandLine parse_report(std::span<const std::string_view> args) {
  // Help is looked for before anything is parsed, so it wins over mistakes elsewhere on the line
  // and even in a value's place, as in "--output --help". The version comes next, by the same
  // rule.
  if (std::any_of(args.begin(), args.end(), [](auto a) { return is_one_of(a, kHelp); })) {
    return CommandLine{.mode = Mode::report_help, .report = {}, .profile = {}};
  }
  if (std::any_of(args.begin(), args.end(), [](auto a) { return is_one_of(a, kVersion); })) {
    return CommandLine{.mode = Mode::version, .report = {}, .profile = {}};
  }
  RawOptions raw;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // take_option moves `i` past a value it consumed, and the loop then steps to the next option.
    // The error is wrapped anew because the two result types differ.
    if (auto taken = take_option(args, i, raw); !taken) return failure(taken.error());
  }
  CommandLine line{.mode = Mode::report, .report = {}, .profile = {}};
  line.report.password_stdin = raw.password_stdin;
  // The period is read first, so a line with a bad period and a bad format reports the period.
  if (auto read = read_period(raw, line.report); !read) return failure(read.error());
  if (auto read = read_output(raw, line.report); !read) return failure(read.error());
  if (auto read = read_order(raw, line.report); !read) return failure(read.error());
  return line;
}

// The profile has a single option of its own, so it is matched in place instead of through
// RawOptions. Help and version win from any position, as for the report.
ParsedCommandLine parse_profile(std::span<const std::string_view> args) {
  if (std::any_of(args.begin(), args.end(), [](auto a) { return is_one_of(a, kHelp); })) {
    return CommandLine{.mode = Mode::profile_help, .report = {}, .profile = {}};
  }
  if (std::any_of(args.begin(), args.end(), [](auto a) { return is_one_of(a, kVersion); })) {
    return CommandLine{.mode = Mode::version, .report = {}, .profile = {}};
  }
  CommandLine line{.mode = Mode::profile, .report = {}, .profile = {}};
  for (const std::string_view arg : args) {
    if (!arg.starts_with('-')) return failure("Unexpected argument: " + std::string(arg));
    const std::string name(arg.substr(0, arg.find('=')));
    // Never the value of an unknown option in the message: it might be a secret typed there.
    if (name != "--password-stdin") return failure(unknown("option", name, {"--password-stdin"}));
    // `name` falls short of `arg` only when a "=" was cut off, as in "--password-stdin=x".
    if (name != arg) return failure(name + " takes no value.");
    if (line.profile.password_stdin) return failure(name + " is given twice.");
    line.profile.password_stdin = true;
  }
  return line;
}

// An option or command that is not a command's first word.
ParsedCommandLine misplaced(std::string_view first) {
  if (!first.starts_with('-')) {
    return failure("Unknown command: " + std::string(first) +
                   did_you_mean(first, {"report", "profile", "help"}, "'korvani ", "'"));
  }
  // A report option typed before the command is answered with where it belongs, instead of being
  // called unknown.
  if (short_option(first) != nullptr) {
    // Two characters only, so a value joined to the letter is not repeated in the message.
    const std::string name(first.substr(0, 2));
    return failure(name + " is an option of the report: korvani report " + name + " ...");
  }
  const std::string name = option_name(first);
  if (report_option(name) != nullptr) {
    return failure(name + " is an option of the report: korvani report " + name + " ...");
  }
  // The report's options stay among the candidates, so a misspelt one still gets a suggestion
  // here.
  std::vector<std::string_view> known = names(kReportOptions);
  known.insert(known.end(), {"--help", "--version"});
  return failure(not_an_option(first, known));
}

// `korvani help [report]`; a --help among them asks for the same.
ParsedCommandLine parse_help(std::span<const std::string_view> args) {
  std::vector<std::string_view> topics;
  // With the help words dropped, "help --help report" is read as "help report".
  std::copy_if(args.begin(), args.end(), std::back_inserter(topics),
               [](auto a) { return !is_one_of(a, kHelp); });
  if (topics.empty()) return CommandLine{.mode = Mode::help, .report = {}, .profile = {}};
  if (topics.size() > 1) return failure("Unexpected argument: " + std::string(topics[1]));
  if (topics[0] == "report") {
    return CommandLine{.mode = Mode::report_help, .report = {}, .profile = {}};
  }
  if (topics[0] == "profile") {
    return CommandLine{.mode = Mode::profile_help, .report = {}, .profile = {}};
  }
  // Only the help words were dropped above, so "korvani help --version" ends here.
  if (topics[0].starts_with('-')) return failure("Unexpected argument: " + std::string(topics[0]));
  return failure("Unknown command: " + std::string(topics[0]) +
                 did_you_mean(topics[0], {"report", "profile"}, "'korvani help ", "'"));
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args) {
  // A bare "korvani" is no error: the result keeps the default members of CommandLine.
  if (args.empty()) return CommandLine{};
  // There is at least one argument here, so subspan(1) is valid and may be empty. The commands are
  // tested before the general help search, so "report --help" reaches the report's own help.
  if (args[0] == "report") return parse_report(std::span(args).subspan(1));
  if (args[0] == "profile") return parse_profile(std::span(args).subspan(1));
  if (args[0] == "help") return parse_help(std::span(args).subspan(1));
  // The first word is no command here. Help wins from any position, even after a mistake, while
  // the version counts only as the first argument and, unless help is asked for too, the only one.
  if (std::any_of(args.begin(), args.end(), [](auto a) { return is_one_of(a, kHelp); })) {
    return CommandLine{.mode = Mode::help, .report = {}, .profile = {}};
  }
  if (is_one_of(args[0], kVersion)) {
    if (args.size() > 1) return failure("Unexpected argument: " + std::string(args[1]));
    return CommandLine{.mode = Mode::version, .report = {}, .profile = {}};
  }
  return misplaced(args[0]);
}

// Reads the raw arguments instead of a parsed line, so it also works when parsing failed. Only the
// first word counts: "help report" gives the program's topic.
HelpTopic help_topic(const std::vector<std::string_view>& args) {
  if (!args.empty() && args[0] == "report") return HelpTopic::report;
  if (!args.empty() && args[0] == "profile") return HelpTopic::profile;
  return HelpTopic::program;
}

std::vector<std::vector<Span>> usage_error_lines(std::string_view message, HelpTopic topic) {
  const std::string hint = topic == HelpTopic::report    ? "Try 'korvani report --help'."
                           : topic == HelpTopic::profile ? "Try 'korvani profile --help'."
                                                         : "Try 'korvani --help'.";
  // Two lines of one span each: the message in red, then the hint in the default style.
  return {{{"korvani: " + std::string(message), Style::red}}, {{hint}}};
}

}  // namespace korvani
