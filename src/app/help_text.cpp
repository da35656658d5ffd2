/*
 * Holds the help as fixed text and joins it into three versions: the full help, the report's and
 * the profile's. Each section is one raw string literal, so the spaces and line breaks in the
 * source are the layout the user sees. The sections after kUsage open and close with a line break,
 * which leaves one blank line between them in whatever order they are joined. Nothing is computed
 * from the rest of the program, so a changed option, limit or exit status has to be changed here
 * as well.
 */
#include "app/help_text.h"

namespace korvani {
namespace {

// Used by the full help only; the other two texts put a one-line usage in its place. It starts
// right after the parenthesis, without the leading line break of the other sections, so the full
// help begins at its first word.
constexpr const char* kUsage =
    R"(Usage: korvani                          sign in and use the interactive menu
       korvani report PERIOD [OPTIONS]  print one report for scripts
       korvani profile [--password-stdin]
                                        print the profile as JSON for scripts
       korvani help [report|profile]    the help, or a command's help
       korvani --help | --version
)";

// Group rows follow the period, not the work: February 2026 by week gives five rows, 2026-W05 to
// 2026-W09, the first covering 1 February alone because that day is a Sunday. The JSON sample
// needs no escapes in a raw literal; only a closing parenthesis directly followed by a double
// quote would end the text early. Descriptions are aligned with spaces at column 25, and an option
// too long for that has its description start on the next line.
constexpr const char* kReport = R"(
korvani report prints the worked days of a period without asking anything: the
report alone on standard output, every message on standard error.

PERIOD, one of:
  -p, --period last-30|last-365|this-month|this-year
                        rolling, ending now, as in the menu
  -p, --period last-month|last-week|this-week
                        the previous calendar month or ISO week (Monday to
                        Sunday), or this week up to today, in whole days
  -p, --period today|yesterday|last-year|this-quarter|last-quarter
                        that day, the previous calendar year, or the calendar
                        quarter (Jan-Mar, Apr-Jun, ...): this one up to today
                        or the previous one, in whole days
  --month YYYY-MM       that calendar month; the current one ends today
  --month MM            that month of this year; a later month is refused
  --year YYYY           that calendar year; the current one ends today, a
                        later one is refused
  --from YYYY-MM-DD --to YYYY-MM-DD
                        both dates included, at most 50 years apart

OPTIONS:
  -f, --format table|csv|json
                        table: the menu's table and statistics (default)
                        csv: date,hours,details, or with --by
                             week,from,to,hours,days / month,from,to,hours,days;
                             details that would start a formula get a '
                        json: {"period": {"start", "end", "zone"}, "by",
                               "complete", "failed", "undated", "rows",
                               "days_worked", "total_hours"}, texts exact
  -b, --by day|week|month
                        one row per day worked (default), ISO week
                        (2026-W07) or month (2026-02): hours summed, worked
                        days counted, and the dates the group covers within
                        the period; every week or month the period touches is
                        a row, 0.00 hours and 0 days when there was no work
  --order oldest|newest
                        rows oldest or newest first (default: newest)
  --password-stdin      the password is the first line of standard input, at
                        most 64 KiB
  -h, --help            this help;  -V, --version  the version
Short options take "-p value" or "-pvalue"; the words of --period, --format,
--by and --order are taken in any case.
Options take "--opt value" or "--opt=value".
)";

// The lines on --password-stdin repeat those in kReport so that the profile's help is complete
// without that section; a change to one belongs in both.
constexpr const char* kProfile = R"(
korvani profile signs in as the report does and prints the profile as the menu
shows it: JSON on standard output (coloured on a terminal), without the session
token; every message on standard error.
  --password-stdin      the password is the first line of standard input, at
                        most 64 KiB
)";

// Part of all three texts, so it says where the menu and the commands differ. The .env rule
// matches env_file_from_text, which keeps the two sign-in keys and lists others as ignored,
// KORVANI_PASSWORD_COMMAND among them. An example for TZ: a shift at 00:30 UTC on 1 March is at
// 19:30 on 28 February in New York, so it counts for another day and another month.
constexpr const char* kEnvironment = R"(
ENVIRONMENT:
  KORVANI_EMAIL, KORVANI_PASSWORD
                        the sign-in; also read from a .env file in the current
                        folder (nothing else is read from it). The menu asks
                        for what is missing; report and profile do not.
  KORVANI_PASSWORD_COMMAND
                        run with /bin/sh -c when no password is set; the first
                        line of its output is the password (never shown). Its
                        errors show, it may ask on the terminal, and it is
                        stopped after 60 s
  KORVANI_BASE_URL      the service (default https://api.korvani.com); http://
                        only to a loopback host
  SSL_CERT_FILE         trusted authorities instead of the system store
  https_proxy, no_proxy and the like
                        proxies for https (never used for plain http)
  NO_COLOR, TERM        no colour when NO_COLOR is set or TERM=dumb; no cursor
                        control either with TERM=dumb or no TERM
  LC_ALL, LC_CTYPE, LANG
                        a character set other than UTF-8 gets ASCII stand-ins
  TZ                    the time zone days and times are read in, by default
                        the machine's: a shift just after midnight UTC falls
                        on the day before in New York, so night shifts and a
                        laptop abroad count other days and months. Choose the
                        zone your hours are counted in:
                        TZ=Europe/Berlin korvani report ...
)";

// 0 to 5 are the values of ExitStatus written out by hand. Missing credentials give 2 for the
// commands only: the menu asks for them, and run_menu_program returns ok when the user gives none.
constexpr const char* kExitStatus = R"(
EXIT STATUS:
  0    normal end; a report printed (also an empty one)
  1    the sign-in failed
  2    a usage error, or credentials missing for the report or profile
  3    the report: nothing could be retrieved for the period
  4    the report: printed, but a chunk of the history failed (a gap)
  5    the report or the menu's output could not be written
  128+n  ended by signal n (130: Ctrl-C)
)";

// The raw literal keeps the \n of the printf example as a backslash and a letter, which is what
// the shell's printf has to receive.
constexpr const char* kExamples = R"(
EXAMPLES:
  korvani report --period last-month --format csv > payroll.csv
  korvani report --month 2026-11 --by week
  korvani report -p last-quarter -f csv > quarter.csv
  korvani report --year 2025 -b month
  korvani report --from 2026-01-01 --to 2026-03-31 --format json
  korvani profile | jq -r .EmployeeId
  printf '%s\n' "$PASSWORD" | korvani report --period this-week --password-stdin
  KORVANI_PASSWORD_COMMAND='gpg -dq ~/.korvani.gpg' korvani
)";

}  // namespace

std::string usage_text() {
  // The first operand must be a std::string: two C strings cannot be added with +.
  return std::string(kUsage) + kReport + kProfile + kEnvironment + kExitStatus + kExamples;
}

std::string report_usage_text() {
  // The usage line ends with a line break and kReport starts with one, hence the blank line
  // between them.
  return std::string("Usage: korvani report PERIOD [OPTIONS]\n") + kReport + kEnvironment +
         kExitStatus + kExamples;
}

// Leaves out kExamples, so the jq example for the profile shows only in the other two texts.
// kExitStatus is shared and therefore lists the report's own results, 3 and 4, here too.
std::string profile_usage_text() {
  return std::string("Usage: korvani profile [--password-stdin]\n") + kProfile + kEnvironment +
         kExitStatus;
}

}  // namespace korvani
