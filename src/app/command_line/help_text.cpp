#include "app/command_line/help_text.h"

namespace korvani {
namespace {

constexpr const char* kUsage =
    R"(Usage: korvani                          sign in and use the interactive menu
       korvani report PERIOD [OPTIONS]  print one report for scripts
       korvani shifts [PERIOD] [OPTIONS]
                                        list the shifts one by one, the
                                        coming ones too, or as a calendar
       korvani profile [--password-stdin]
                                        print the profile as JSON for scripts
       korvani help [report|shifts|profile]
                                        the help, or a command's help
       korvani --help | --version
)";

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
  --month MM            that month of this year
  --year YYYY           that calendar year; the current one ends today
  --from YYYY-MM-DD --to YYYY-MM-DD
                        both dates included, at most 50 years apart
The report counts work done: a shift counts once it has begun, and a period
that begins after now is refused (for the shifts ahead, see korvani shifts).
Shifts planned after now are named in the last statistics line, or on
standard error beside csv and json.

OPTIONS:
  -f, --format table|csv|json
                        table: the menu's table and statistics (default)
                        csv: date,hours,details, or with --by
                             week,from,to,hours,days / month,from,to,hours,days;
                             details that would start a formula get a '
                        json: {"period": {"start", "end", "zone"}, "by",
                               "complete", "failed", "undated",
                               "negative_hours", "rows", "days_worked",
                               "total_hours", "planned_hours",
                               "planned_shifts"}, texts exact
  -b, --by day|week|month
                        one row per day worked (default), ISO week
                        (2026-W07) or month (2026-02): hours summed, worked
                        days counted, and the dates the group covers within
                        the period; every week or month the period touches is
                        a row, 0.00 hours and 0 days when there was no work
  --order oldest|newest
                        rows oldest or newest first (default: newest)
)";

constexpr const char* kReportNotes =
    R"(Short options take "-p value" or "-pvalue"; the words of --period, --format,
--by and --order are taken in any case.
Options take "--opt value" or "--opt=value".
)";

constexpr const char* kShifts = R"(
korvani shifts lists the shift records of a period one by one, oldest first:
the records behind the report's numbers, and the shifts planned ahead. The list
alone goes to standard output, every message to standard error.

PERIOD, at most one (default: --period next-14):
  -p, --period next-7|next-14|next-30
                        from now to 7, 14 or 30 days later
  -p, --period next-week|next-month
                        the next ISO week (Monday to Sunday) or the next
                        calendar month
  -p, --period last-30|last-365|last-week|last-month|last-quarter|last-year
  -p, --period this-week|this-month|this-quarter|this-year|today|yesterday
                        as for the report, except that this-week, this-month,
                        this-quarter and this-year run to their last day
  --month YYYY-MM       that calendar month, the whole of it, also one to come
  --month MM            that month of this year, also one to come
  --year YYYY           that calendar year, the whole of it, also one to come
  --from YYYY-MM-DD --to YYYY-MM-DD
                        both dates included, at most 50 years apart

COLUMNS: date; start and end (HH:MM, with the date when it falls on another
day; empty when the record has none); hours, what the record counts once
begun; status; details, as the report describes the record, else its status
by name. The status is one of:
  worked                the report counts it: it shows work and has begun
  planned               it shows work but begins after now: not counted yet
  absent                marked absent; the details say what it is
  not worked            no mark of work
Records without a readable date are left out, and counted on standard error;
so are records whose negative hours were read as none.

OPTIONS:
  -f, --format table|csv|json|ics
                        table: the list as a table (default)
                        csv: date,start,end,hours,status,details
                        json: {"period": {...}, "complete", "failed",
                              "undated", "negative_hours", "rows": [...]} as
                              the report's, each
                              row with the CSV's members (start and end null
                              when none), texts exact
                        ics: an iCalendar file for calendar programs, named
                             "Korvani shifts" and asking to be fetched
                             hourly, one event per record but the ones not
                             worked: in UTC from its start to its end, or
                             for its hours when it has no end; an absence
                             timed only with a start and an end; the rest
                             all day. Its UID follows the record's ShiftId,
                             else its start (or date) and text, and carries
                             a hash of the account, so a subscribed calendar
                             updates in place when a shift moves or changes
)";

constexpr const char* kShiftsNotes =
    R"(Short options take "-p value" or "-pvalue"; the words of --period and --format
are taken in any case.
Options take "--opt value" or "--opt=value".
)";

// --output, whose names differ: the report has no calendar.
constexpr const char* kReportOutput =
    R"(  -o, --output FILE     write to FILE instead of standard output; FILE named
                        *.csv or *.json (any case) takes that format, and a
                        --format that differs is refused, as is *.ics (for a
                        calendar: korvani shifts -o FILE.ics).
)";

constexpr const char* kShiftsOutput =
    R"(  -o, --output FILE     write to FILE instead of standard output; FILE named
                        *.csv, *.json or *.ics (any case) takes that format,
                        and a --format that differs is refused.
)";

// The options that report and shifts share, after --output.
constexpr const char* kScriptOptions =
    R"(                        FILE is written as > would, only once the run has
                        ended whole (status 0): through a temporary file
                        renamed over it, keeping its mode and owner (in
                        place when it has other links); otherwise FILE is
                        left as it was and a line on standard error says
                        why. A result the same as FILE (a calendar:
                        but for its DTSTAMP lines) leaves FILE as it is,
                        its time too. FILE - or /dev/stdout is standard
                        output, /dev/fd/N that descriptor, as it is
  --password-stdin      the password is the first line of standard input, at
                        most 64 KiB
  -h, --help            this help;  -V, --version  the version
)";

constexpr const char* kProfile = R"(
korvani profile signs in as the report does and prints the profile as the menu
shows it: JSON on standard output (coloured on a terminal), without the session
token; every message on standard error.
  --password-stdin      the password is the first line of standard input, at
                        most 64 KiB
)";

constexpr const char* kEnvironment = R"(
ENVIRONMENT:
  KORVANI_EMAIL, KORVANI_PASSWORD
                        the sign-in; also read from a .env file in the current
                        folder (nothing else is read from it). The menu asks
                        for what is missing; the commands do not.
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

constexpr const char* kExitStatus = R"(
EXIT STATUS:
  0    normal end; a report or list printed (also an empty one)
  1    the sign-in failed (each address has 15 s, the sign-in 30 s; a 429
       ends it at once)
  2    a usage error, or credentials missing for a command
  3    report, shifts: nothing could be retrieved for the period
  4    report, shifts: printed, but a chunk of the history failed (a gap);
       after two calls in a row time out (30 s each), or a busy service asks
       for a wait over 10 s, the chunks left are not asked for and fail too
  5    the output of a command or the menu could not be written; out of memory
  128+n  ended by signal n (130: Ctrl-C)
With --output, FILE is replaced only on status 0.
)";

constexpr const char* kExamples = R"(
EXAMPLES:
  korvani report --period last-month --format csv > payroll.csv
  korvani report --month 2026-11 --by week
  korvani report -p last-quarter -f csv > quarter.csv
  korvani report --year 2025 -b month
  korvani report --from 2026-01-01 --to 2026-03-31 --format json
  korvani shifts --period next-month --format csv -o schedule.csv
  korvani shifts -o ~/shifts.ics   # from cron, for a calendar (ics by its name)
  korvani profile | jq -r .EmployeeId
  printf '%s\n' "$PASSWORD" | korvani report --period this-week --password-stdin
  KORVANI_PASSWORD_COMMAND='gpg -dq ~/.korvani.gpg' korvani
)";

}  // namespace

namespace {

std::string report_section() {
  return std::string(kReport) + kReportOutput + kScriptOptions + kReportNotes;
}

std::string shifts_section() {
  return std::string(kShifts) + kShiftsOutput + kScriptOptions + kShiftsNotes;
}

}  // namespace

std::string usage_text() {
  return kUsage + report_section() + shifts_section() + kProfile + kEnvironment + kExitStatus +
         kExamples;
}

std::string report_usage_text() {
  return "Usage: korvani report PERIOD [OPTIONS]\n" + report_section() + kEnvironment +
         kExitStatus + kExamples;
}

std::string shifts_usage_text() {
  return "Usage: korvani shifts [PERIOD] [OPTIONS]\n" + shifts_section() + kEnvironment +
         kExitStatus + kExamples;
}

std::string profile_usage_text() {
  return std::string("Usage: korvani profile [--password-stdin]\n") + kProfile + kEnvironment +
         kExitStatus;
}

}  // namespace korvani
