/*
 * Holds the vocabulary of the command line as constexpr arrays and gives read access to them.
 * Words hang from the options and operands that take them, and masks of commands say which command
 * takes which option or word. Command rows point at their help sections and at the function that
 * turns raw options into a run. The accessors return spans over the arrays or search them from the
 * front; the results point into static storage, so they stay valid for the whole program and
 * nobody frees them.
 */
#include "app/command_line/command_table.h"

#include <algorithm>
#include <iterator>

#include "app/command_line/help_sections.h"
#include "app/commands/completion_command.h"
#include "app/commands/config_command.h"
#include "app/commands/profile_command.h"
#include "app/commands/report_command.h"
#include "app/commands/shifts_command.h"
#include "app/menu/menu_run.h"

namespace korvani {
namespace {

// A mask is the bit at the enumerator's position: report is 1, so this is 1u << 1 = 2; shifts is 4
// and the two together are 6. Reordering Command changes these numbers, so masks are to be used by
// name and not stored.
constexpr Commands kReportOnly = just(Command::report);
constexpr Commands kShiftsOnly = just(Command::shifts);
constexpr Commands kListing = kReportOnly | kShiftsOnly;
// Leaves the menu out, so --password-stdin, which uses this mask, is not an option of the menu.
constexpr Commands kSignedIn = kListing | just(Command::profile);
// Bits 2 and 4 for the listing commands, 1 for the menu and 16 for the help: 23. Profile, config
// and completion have no bit here, so they do not take --no-pager.
constexpr Commands kPaged = kListing | just(Command::menu) | just(Command::help);
constexpr Commands kConfigOnly = just(Command::config);
// The signing-in commands plus the menu and config, 14 + 1 + 64 = 79. Help and completion stay
// out, so --account is no option of theirs.
constexpr Commands kConfigured = kSignedIn | just(Command::menu) | kConfigOnly;

// The report's periods first, in the order its messages list them, then the ones ahead. A
// period that means another span for the shifts has a line for each command.
constexpr Word kPeriods[] = {
    {"last-30", "the last 30 days, ending now"},
    {"last-365", "the last 365 days, ending now"},
    {"this-month", "this calendar month up to today", kReportOnly},
    {"this-month", "this calendar month, all of it", kShiftsOnly},
    {"this-year", "this calendar year up to today", kReportOnly},
    {"this-year", "this calendar year, all of it", kShiftsOnly},
    {"last-month", "the previous calendar month"},
    {"last-week", "the previous week, Monday to Sunday"},
    {"this-week", "this week from Monday to today", kReportOnly},
    {"this-week", "this week, Monday to Sunday", kShiftsOnly},
    {"today", "the day of today, from midnight"},
    {"yesterday", "the whole day before today"},
    {"last-year", "the previous calendar year"},
    {"this-quarter", "this calendar quarter up to today", kReportOnly},
    {"this-quarter", "this calendar quarter, all of it", kShiftsOnly},
    {"last-quarter", "the previous calendar quarter"},
    {"next-7", "from now to 7 days later", kShiftsOnly},
    {"next-14", "from now to 14 days later (the default)", kShiftsOnly},
    {"next-30", "from now to 30 days later", kShiftsOnly},
    {"next-week", "the next week, Monday to Sunday", kShiftsOnly},
    {"next-month", "the next calendar month", kShiftsOnly},
};
// The masks narrow a word further than its option does: --format is taken by report and shifts
// alike, yet "chart" only by report and "ics" only by shifts. A check of the option's takers alone
// would let both through.
constexpr Word kFormats[] = {
    {"table", "a table to read, with statistics (the default)"},
    {"chart", "a bar chart to look at, with the same statistics", kReportOnly},
    {"csv", "comma-separated values"},
    {"json", "one JSON object"},
    {"ics", "an iCalendar file for calendar programs", kShiftsOnly},
};
// No masks needed: only --by uses these words, and that option is the report's alone.
constexpr Word kGroupings[] = {
    {"day", "one row per day worked (the default)"},
    {"week", "one row per ISO week"},
    {"month", "one row per month"},
};
// Each order appears twice because the default differs, newest for the report and oldest for
// shifts. A lookup by name alone stops at the report's line, so the word's takers must be checked
// as well as its name.
constexpr Word kOrders[] = {
    {"oldest", "oldest rows first", kReportOnly},
    {"oldest", "oldest rows first (the default)", kShiftsOnly},
    {"newest", "newest rows first (the default)", kReportOnly},
    {"newest", "newest rows first", kShiftsOnly},
};
// Both summaries show the same time: 0.75 of an hour is 45 minutes, so 7.75 is 7:45.
constexpr Word kHoursFormats[] = {
    {"decimal", "hours with two decimals, 7.75"},
    {"hm", "hours and minutes, 7:45"},
};
// "not-worked" is the word to type; the help shows the status itself with a space, "not worked".
// The hyphen keeps each status a single word within the comma list of --status.
constexpr Word kStatuses[] = {
    {"worked", "records the report counts: work that has begun"},
    {"planned", "shifts that begin after now"},
    {"absent", "absences, such as vacation or sick leave"},
    {"not-worked", "records without a mark of work"},
};
// Words of an operand, not of an option: the completion row below points at them, which is why
// their takers can stay at the default.
constexpr Word kShells[] = {
    {"bash", "the script for bash"},
    {"zsh", "the script for zsh"},
    {"fish", "the script for fish"},
};

// An entry without takers gets 0 and is taken by no command, so a new option must set them. Within
// the group "period", --month and --year exclude each other, while --from and --to may stand
// together because each names the other as partner; keep both sides in step. The listed_by text
// "config --accounts" spells a command and an option of these tables and must follow if either is
// renamed. -h and -V have no entry, so the lookups below return null for them.
constexpr OptionSpec kOptions[] = {
    {.name = "--period",
     .short_name = 'p',
     .kind = ValueKind::word,
     .summary = "the period",
     .value_name = "period",
     .words = kPeriods,
     .takers = kListing,
     .group = "period"},
    {.name = "--month",
     .kind = ValueKind::text,
     .summary = "a calendar month",
     .value_name = "YYYY-MM or MM",
     .takers = kListing,
     .group = "period"},
    {.name = "--year",
     .kind = ValueKind::text,
     .summary = "a calendar year",
     .value_name = "YYYY",
     .takers = kListing,
     .group = "period"},
    {.name = "--from",
     .kind = ValueKind::text,
     .summary = "the first day",
     .value_name = "YYYY-MM-DD",
     .takers = kListing,
     .group = "period",
     .partner = "--to"},
    {.name = "--to",
     .kind = ValueKind::text,
     .summary = "the last day",
     .value_name = "YYYY-MM-DD",
     .takers = kListing,
     .group = "period",
     .partner = "--from"},
    {.name = "--format",
     .short_name = 'f',
     .kind = ValueKind::word,
     .summary = "the output format",
     .value_name = "format",
     .words = kFormats,
     .takers = kListing},
    {.name = "--by",
     .short_name = 'b',
     .kind = ValueKind::word,
     .summary = "one row per day, week or month",
     .value_name = "grouping",
     .words = kGroupings,
     .takers = kReportOnly},
    {.name = "--order",
     .kind = ValueKind::word,
     .summary = "which rows come first",
     .value_name = "order",
     .words = kOrders,
     .takers = kListing},
    {.name = "--hours",
     .kind = ValueKind::word,
     .summary = "hours as decimals or as hours and minutes",
     .value_name = "hours format",
     .words = kHoursFormats,
     .takers = kListing},
    {.name = "--status",
     .kind = ValueKind::word,
     .summary = "only the records of these statuses, a comma list",
     .value_name = "status",
     .words = kStatuses,
     .takers = kShiftsOnly},
    {.name = "--expect",
     .kind = ValueKind::text,
     .summary = "the contract's hours, to show the balance against",
     .value_name = "HOURS[/week|/day]",
     .takers = kReportOnly},
    {.name = "--workdays",
     .kind = ValueKind::text,
     .summary = "the weekdays the expected hours fall on",
     .value_name = "DAYS",
     .takers = kReportOnly},
    {.name = "--output",
     .short_name = 'o',
     .kind = ValueKind::file,
     .summary = "write to a file (its name may choose the format), replaced only when whole "
                "and changed",
     .value_name = "FILE",
     .takers = kListing},
    {.name = "--password-stdin",
     .summary = "read the password from standard input",
     .takers = kSignedIn},
    {.name = "--no-pager",
     .summary = "never show a long table or help through the pager",
     .takers = kPaged},
    {.name = "--account",
     .kind = ValueKind::listed,
     .summary = "the account of the settings file to use",
     .value_name = "NAME",
     .takers = kConfigured,
     .listed_by = "config --accounts"},
    {.name = "--path",
     .summary = "print the settings file's path",
     .takers = kConfigOnly,
     .group = "config"},
    {.name = "--accounts",
     .summary = "print the names of the settings file's accounts",
     .takers = kConfigOnly,
     .group = "config"},
};

// Each value of Command needs one row, since command_spec relies on finding it. Line breaks inside
// a summary are part of the text. Help has no parse function and so leaves it null, which a caller
// must check before calling it. The spans take their length from the type of the section arrays,
// so help_sections.h has to declare those with their bounds.
constexpr CommandSpec kCommands[] = {
    {.id = Command::menu,
     .name = "",
     .usage = "",
     .summary = "sign in and use the interactive menu",
     .noun = "the menu",
     .parse = menu_run},
    {.id = Command::report,
     .name = "report",
     .usage = "report [PERIOD] [OPTIONS]",
     .summary = "print one report for scripts",
     .noun = "the report",
     .sections = help::kReportSections,
     .page_end = help::kWholePageEnd,
     .parse = report_run},
    {.id = Command::shifts,
     .name = "shifts",
     .usage = "shifts [PERIOD] [OPTIONS]",
     .summary = "list the shifts one by one, the\ncoming ones too, or as a calendar",
     .noun = "the shifts command",
     .sections = help::kShiftsSections,
     .page_end = help::kWholePageEnd,
     .parse = shifts_run},
    {.id = Command::profile,
     .name = "profile",
     .usage = "profile [--password-stdin]",
     .summary = "print the profile as JSON for scripts",
     .noun = "the profile command",
     .sections = help::kProfileSections,
     .page_end = help::kSignInPageEnd,
     .parse = profile_run},
    {.id = Command::config,
     .name = "config",
     .usage = "config [--path|--accounts] [--account NAME]",
     .summary = "show the settings in effect and where\neach comes from",
     .noun = "the config command",
     .sections = help::kConfigSections,
     .page_end = help::kSignInPageEnd,
     .parse = config_run},
    {.id = Command::completion,
     .name = "completion",
     .usage = "completion bash|zsh|fish",
     .summary = "print the completion script for a shell",
     .noun = "the completion command",
     .operand = "shell",
     .operands = kShells,
     .sections = help::kCompletionSections,
     .parse = completion_run},
    {.id = Command::help,
     .name = "help",
     .usage = "help [report|shifts|profile|config|completion]",
     .summary = "the help, or a command's help",
     .noun = "the help"},
};

}  // namespace

std::span<const CommandSpec> command_table() { return kCommands; }

std::span<const OptionSpec> option_table() { return kOptions; }

std::span<const std::string_view> program_page_end() { return help::kShortPageEnd; }

// The result of the search is dereferenced without a test for the end, so `id` must have a row in
// kCommands. A value added to Command therefore needs its row in the same change.
const CommandSpec& command_spec(Command id) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [&](const CommandSpec& c) { return c.id == id; });
}

const CommandSpec* command_named(std::string_view name) {
  // The menu's row has the name "", so without this test an empty word would find the menu instead
  // of nothing.
  if (name.empty()) return nullptr;
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const CommandSpec& c) { return c.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

// Compares the whole name, case included: "--period" is found, but "--period=today" is not, so the
// caller has to cut the value off first. "-p" is no match either; short forms go to
// option_with_short.
const OptionSpec* option_named(std::string_view name) {
  const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [&](const OptionSpec& o) { return o.name == name; });
  return found == std::end(kOptions) ? nullptr : found;
}

const OptionSpec* option_with_short(std::string_view arg) {
  // Turns away a lone "-", which has no letter to look at, and anything that starts with "--",
  // which is a long name. The size test must come first, as it guards both reads by index.
  if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  // Looks at one letter only: "-plast-30" finds --period by its 'p', and taking "last-30" as the
  // value is left to the caller. Letters must be unique in kOptions, since the first entry that
  // has one wins.
  const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [&](const OptionSpec& o) { return o.short_name == arg[1]; });
  return found == std::end(kOptions) ? nullptr : found;
}

}  // namespace korvani
