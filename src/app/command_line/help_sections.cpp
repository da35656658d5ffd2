/*
 * Stores the help as fixed blocks of text and groups them into the arrays that help pages are
 * built from. The blocks are raw strings, so their line breaks, indents and blank lines are the
 * layout itself. One set of arrays holds what belongs to a single command, another the page ends
 * that several pages share, and the command table refers to both. Order within an array matters,
 * because some blocks carry on a list that the block before them left open. The option names and
 * words are typed out by hand, so a change to the option table needs the same change here.
 */
#include "app/command_line/help_sections.h"

namespace korvani::help {
namespace {

// The newline right after the opening parenthesis belongs to the text and puts a blank line above
// the section. The text ends inside the OPTIONS list on purpose: kReportOutput follows it with
// --output in the same columns, so nothing may be added after --workdays that closes the list. A
// closing parenthesis directly followed by a double quote would end the raw string early; the
// reverse order, as after "Mon", does no harm. The periods and formats named here are those whose
// masks in the command table include the report.
constexpr std::string_view kReport = R"(
korvani report prints the worked days of a period without asking anything: the
report alone on standard output, every message on standard error.

PERIOD, at most one (default: --period this-month):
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
  -f, --format table|chart|csv|json
                        table: the menu's table and statistics (default),
                               each date with its weekday (Mon 2026-12-21)
                        chart: one bar per row (--by, --order) with its
                               hours at the end, as wide as the terminal (80
                               columns elsewhere), in eighth blocks, or in #
                               where the terminal or locale cannot show them
                               and with --output; with --expect a mark (| or
                               a thin line) at the row's expected hours; then
                               the table's statistics
                        csv: date,hours,details, or with --by
                             week,from,to,hours,days / month,from,to,hours,days;
                             details that would start a formula get a '
                        json: {"period": {"start", "end", "zone"}, "by",
                               "complete", "failed", "undated",
                               "negative_hours", "rows", "days_worked",
                               "total_hours", "planned_hours",
                               "planned_shifts"}, texts exact; a day's
                               row has "weekday" ("Mon") after its date
  -b, --by day|week|month
                        one row per day worked (default), ISO week
                        (2026-W07) or month (2026-02): hours summed, worked
                        days counted, and the dates the group covers within
                        the period; every week or month the period touches is
                        a row, 0.00 hours and 0 days when there was no work
  --order oldest|newest
                        rows oldest or newest first (default: newest)
  --hours decimal|hm    hours as 7.75 (default) or as hours and minutes, 7:45
                        (rounded to the minute), in table, chart and csv;
                        json keeps numbers
  --expect HOURS[/week|/day]
                        the contract's hours (40, 37.5/week, 8/day; a bare
                        number is per week): each work day up to today
                        expects the hours a week divided by the work days a
                        week, or the hours a day; a day with an absence
                        record expects nothing (it is credited), nor does a
                        day after today. Every row gets its expected hours
                        and balance (hours - expected: +2.50, -16.25, 0.00),
                        by day the work days without work too; the
                        statistics end with Expected Hours and Balance; csv
                        adds expected,balance; json "expected_hours" and
                        "balance" on each row and the whole
  --workdays DAYS       the work days of --expect (default: mon-fri): English
                        weekday names in any case, joined by commas or as
                        ranges (mon,wed-fri; sat-tue runs over Sunday)
)";

// Starts without a blank line, so it sits directly under the last option of kScriptOptions. It
// differs from kShiftsNotes in one name: --by is the report's alone, as --status is that of
// shifts.
constexpr std::string_view kReportNotes =
    R"(Short options take "-p value" or "-pvalue"; the words of --period, --format,
--by, --order and --hours are taken in any case.
Options take "--opt value" or "--opt=value".
)";

// Built like kReport and also left open at the end, for kShiftsOutput to go on. The same period
// word can mean another span here: on Wednesday 2026-12-23, this-week runs from Monday the 21st to
// the 23rd for the report, but to Sunday the 27th for shifts. "The first five as the report's"
// counts "period", "complete", "failed", "undated" and "negative_hours"; the report has "by" among
// them, which shifts lacks. Whoever renames one of these members in kReport changes what this
// sentence says too.
constexpr std::string_view kShifts = R"(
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

COLUMNS: date (in the table with its weekday: Mon 2026-12-21); start and end
(HH:MM, with the date when it falls on another day; empty when the record has
none); hours, what the record counts once begun; status; details, as the report
describes the record, else its status by name. The status is one of:
  worked                the report counts it: it shows work and has begun
  planned               it shows work but begins after now: not counted yet
  absent                marked absent; the details say what it is
  not worked            no mark of work
Records without a readable date are left out, and counted on standard error;
so are records whose negative hours were read as none.

OPTIONS:
  -f, --format table|csv|json|ics
                        table: the list as a table (default), then the
                               hours worked and planned and the days absent
                               by kind (Days Absent: 3 (Vacation 2, Sick
                               leave 1)), the kind being the absence's text
                        csv: date,start,end,hours,status,details
                        json: {"period": {...}, "complete", "failed",
                              "undated", "negative_hours", "rows": [...],
                              "days_absent", "absent_days": {kind: days}},
                              the first five as the report's, each row with
                              the CSV's members (start and end null when
                              none) and "weekday" ("Mon"), texts exact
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
  --status worked,planned,absent,not-worked
                        list only the records of these statuses, any of them
                        (default: all); the statistics still count every
                        record of the period
  --order oldest|newest
                        rows oldest or newest first (default: oldest)
  --hours decimal|hm    hours as 7.75 (default) or as hours and minutes, 7:45
                        (rounded to the minute), in table and csv; json keeps
                        numbers
)";

// Repeats the wording of kReportNotes with the words of shifts, --status in place of --by. A new
// option with a fixed set of words belongs in one or both of these lists, depending on its takers.
constexpr std::string_view kShiftsNotes =
    R"(Short options take "-p value" or "-pvalue"; the words of --period, --format,
--status, --order and --hours are taken in any case.
Options take "--opt value" or "--opt=value".
)";

// --output, whose names differ: the report has no calendar.
constexpr std::string_view kReportOutput =
    R"(  -o, --output FILE     write to FILE instead of standard output; FILE named
                        *.csv or *.json (any case) takes that format, and a
                        --format that differs is refused, as is *.ics (for a
                        calendar: korvani shifts -o FILE.ics).
)";

// Stops after the rule on file names, in the middle of the description of --output. kScriptOptions
// goes on at the same indent with how FILE is written, so the two must stay neighbours. Unlike the
// report's version, this one accepts *.ics, in line with the mask of "ics" in the command table.
constexpr std::string_view kShiftsOutput =
    R"(  -o, --output FILE     write to FILE instead of standard output; FILE named
                        *.csv, *.json or *.ics (any case) takes that format,
                        and a --format that differs is refused.
)";

// The options that report and shifts share, after --output.
constexpr std::string_view kScriptOptions =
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
  --no-pager            never through the pager (see PAGER below)
  --account NAME        the settings of that account of the settings file
  -h, --help            this help;  -V, --version  the version
)";

// Describes --password-stdin and --account itself instead of sharing kScriptOptions, because that
// block opens in the middle of --output and also covers --no-pager, neither of which profile
// takes.
constexpr std::string_view kProfile = R"(
korvani profile signs in as the report does and prints the profile as the menu
shows it: JSON on standard output (coloured on a terminal), without the session
token; every message on standard error.
  --password-stdin      the password is the first line of standard input, at
                        most 64 KiB
  --account NAME        the settings of that account of the settings file
)";

// The list matches the masks in the command table: --path and --accounts are for config only,
// --account is shared with the commands that sign in and the menu. That the first two exclude each
// other is not said here; it shows in the usage line, "[--path|--accounts]", and comes from their
// common group.
constexpr std::string_view kConfig = R"(
korvani config prints the settings a run would use, of the account chosen, and
where each comes from: an option, the environment, .env, the settings file (its
path and line) or the default. The password is never shown, only where it would
come from.
  --path                the settings file's path, whether it exists or not
  --accounts            the names of the file's accounts, one a line
  --account NAME        the settings of that account
)";

// The order of sources in the last sentence decides every conflict. With an email at the top of
// the file, another in [accounts.work] and KORVANI_EMAIL set, the variable wins; without it, and
// with no e-mail in .env, the account's address is used, and the top one only if the account has
// none. A default for format or period applies only where the command has the word: format =
// "chart" sets the report's format and leaves that of shifts alone. This follows the masks of the
// words, so a word that changes its takers may need a change here.
constexpr std::string_view kSettingsFile = R"(
SETTINGS FILE:
  $XDG_CONFIG_HOME/korvani/config.toml (by default in ~/.config), in TOML, read
  when it exists. It and its folder must be your own and writable by no one
  else (chmod go-w), or nothing runs. Its keys, at the top or in an
  [accounts.NAME] table:
    base_url            the service, as KORVANI_BASE_URL
    email               the sign-in e-mail, as KORVANI_EMAIL
    password_command    as KORVANI_PASSWORD_COMMAND; the file holds no password
    time_zone           as TZ ("Europe/Berlin"); TZ wins when it is set
    format, period      the defaults of report and shifts, for the command that
                        has the word ("ics" is for shifts, "chart" the report's)
    expect, workdays    the report's --expect (40, "37.5/week", "8/day") and
                        --workdays ("mon-fri")
  default_account = "NAME" chooses an account that neither --account nor
  KORVANI_ACCOUNT names. Each setting comes from the first that has it: the
  command line, the environment, .env (the e-mail and password only), the
  account, the file's top level, the default.
)";

// The note on TZ in numbers: a shift that begins on 1 February 2026 at 00:30 UTC begins at 19:30
// on 31 January in New York, so it counts for January there, but at 01:30 on 1 February in Berlin,
// where it counts for February. Several names here have a counterpart in the settings file, so a
// change to KORVANI_ACCOUNT, KORVANI_EMAIL, KORVANI_BASE_URL or KORVANI_PASSWORD_COMMAND touches
// kSettingsFile as well.
constexpr std::string_view kEnvironment = R"(
ENVIRONMENT:
  KORVANI_ACCOUNT       the account of the settings file, unless --account names
                        one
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
  KORVANI_PAGER, PAGER  on a terminal, a table or help taller than it is shown
                        through KORVANI_PAGER, else PAGER, else less -FRX
                        (with LESS=FRX unless LESS is set), run with /bin/sh
                        -c; none when it is empty or cat, or with --no-pager
  TZ                    the time zone days and times are read in, by default
                        the machine's: a shift just after midnight UTC falls
                        on the day before in New York, so night shifts and a
                        laptop abroad count other days and months. Choose the
                        zone your hours are counted in:
                        TZ=Europe/Berlin korvani report ...
)";

// Scripts act on these numbers, so the list has to agree with what the program returns. Status 4
// still prints a result, with a gap in it, but by the last line it does not replace the FILE of
// --output. With two calls in a row timing out at 30 s each, the run waits about a minute before
// it gives up the chunks left. For signals, Ctrl-C is SIGINT, number 2, hence 128 + 2 = 130;
// SIGTERM, number 15, gives 143.
constexpr std::string_view kExitStatus = R"(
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

// Each line should run as it stands, so check them when an option or word changes. The raw string
// keeps the \n of the printf line as two characters; an ordinary literal would break the line
// there. Because of its %s, this text must not be passed as a format string. In the line with
// --expect 37.5, the bare number is per week: over the default mon-fri it makes 7.5 hours a work
// day, so by Wednesday evening 22.5 are expected, and 25 hours worked show a balance of +2.50.
constexpr std::string_view kExamples = R"(
EXAMPLES:
  korvani report --period last-month --format csv > payroll.csv
  korvani report --month 2026-11 --by week
  korvani report -p last-quarter -f csv > quarter.csv
  korvani report --year 2025 -b month
  korvani report --month 2026-11 --format chart --hours hm
  korvani report --period this-month --by week --expect 37.5
  korvani report --from 2026-01-01 --to 2026-03-31 --format json
  korvani shifts --period next-month --format csv -o schedule.csv
  korvani shifts -o ~/shifts.ics   # from cron, for a calendar (ics by its name)
  korvani shifts --account work -o ~/work.ics
  korvani config --account work
  korvani profile | jq -r .EmployeeId
  printf '%s\n' "$PASSWORD" | korvani report --period this-week --password-stdin
  KORVANI_PASSWORD_COMMAND='gpg -dq ~/.korvani.gpg' korvani
)";

// The short help's own sections, after its commands.
constexpr std::string_view kCommonOptions = R"(
COMMON OPTIONS:
  -p, --period PERIOD   this-month (the report's default), last-30, last-month,
                        this-year, ...; for shifts also next-14 (its default),
                        next-month, ...
  --month YYYY-MM, --year YYYY, --from YYYY-MM-DD --to YYYY-MM-DD
                        a calendar month or year, or the days between
  -f, --format table|csv|json|ics
                        a table to read (default) or data for programs
  -b, --by day|week|month
                        the report's rows: one a day (default), week or month
  --expect HOURS        the report weighs the hours against the contract's
  -o, --output FILE     write to FILE, replaced only once the run ended whole
  --password-stdin      the password from standard input
  --no-pager            never through the pager (KORVANI_PAGER, PAGER, less)
  --account NAME        an account of the settings file (korvani help config)
  -h, --help            this help;  -V, --version  the version
)";

// One example for each listing command, to keep the short help short. The first also opens
// kExamples, so the two should change together.
constexpr std::string_view kCommonExamples = R"(
EXAMPLES:
  korvani report --period last-month --format csv > payroll.csv
  korvani shifts --period next-month
)";

// The three shells repeat kShells and the usage line of the completion command; a new shell needs
// an entry in all of them. In the zsh line, fpath[1] is the first folder of the search path, as
// zsh counts arrays from 1, and the underscore in the file's name is what its completion system
// looks for. The parenthesis that ends the bash line is followed by a newline, not a quote, so it
// does not end the raw string.
constexpr std::string_view kCompletion = R"(
korvani completion prints the shell completion script for bash, zsh or fish,
made from the commands and options this program takes: the commands, their
options, the words an option takes (--period, --format, ...) with a line on
each, and file names after --output. The package and make install put all
three in place; to load one yourself:
  bash                  source <(korvani completion bash)
  zsh                   korvani completion zsh > "${fpath[1]}/_korvani"
  fish                  korvani completion fish | source
)";

}  // namespace

// Order is part of the text: kReport leaves its OPTIONS list open, kReportOutput begins --output,
// kScriptOptions finishes it and adds the shared options, and the notes come last. Swapping the
// middle two would put the description of FILE before the option it belongs to. A const array is
// local to its file unless declared extern before, so the header's declaration must stay, with a
// bound that matches the number of blocks.
const std::string_view kReportSections[] = {kReport, kReportOutput, kScriptOptions, kReportNotes};
// Same frame as the report's, with kScriptOptions as the shared third block. An edit to that block
// shows on both pages, so it must hold for report and shifts alike.
const std::string_view kShiftsSections[] = {kShifts, kShiftsOutput, kScriptOptions, kShiftsNotes};
// A single block, but still an array, since CommandSpec takes its sections as a span.
const std::string_view kProfileSections[] = {kProfile};
// The completion command sets no page_end, so this block is all the text its row refers to.
const std::string_view kCompletionSections[] = {kCompletion};
// kConfig explains where settings come from only in brief; the full order is in kSettingsFile,
// which follows through the page end.
const std::string_view kConfigSections[] = {kConfig};
// For report and shifts, whose pages end with everything. kScriptOptions says "see PAGER below"
// and so depends on kEnvironment coming after it.
const std::string_view kWholePageEnd[] = {kSettingsFile, kEnvironment, kExitStatus, kExamples};
// For profile and config: the same end without kExamples, most of which are about report and
// shifts. A section added for all full pages has to go into both arrays.
const std::string_view kSignInPageEnd[] = {kSettingsFile, kEnvironment, kExitStatus};
// Reached through program_page_end and not through a row of the command table, as it closes the
// program's own short help. Its blocks sum up what the full pages say at length, so a changed
// default, such as next-14 for shifts, has to be corrected here too.
const std::string_view kShortPageEnd[] = {kCommonOptions, kCommonExamples};

}  // namespace korvani::help
