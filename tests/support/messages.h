#pragma once
// The program's own words as the tests look for them: errors, notes, prompts, menu entries and
// table titles, each spelled once. A function gives a text with a value in it; one named for a
// prefix ("…: ") leaves the rest to the test.

#include <cstddef>
#include <string>

namespace korvani::test::message {

// The menu and its prompts.
inline constexpr const char* kWelcome = "Welcome to Korvani CLI";
inline constexpr const char* kEmailPrompt = "Email:";
inline constexpr const char* kPasswordPrompt = "Password:";
inline constexpr const char* kLoggingIn = "Logging in...";
inline constexpr const char* kLoginSuccessful = "Login successful!";
inline constexpr const char* kMainQuestion = "What would you like to do?";
inline constexpr const char* kLogoutAndExit = "Logout and Exit";
inline constexpr const char* kSelectPeriod = "Select period:";
inline constexpr const char* kStartDatePrompt = "Start date (YYYY-MM-DD):";
inline constexpr const char* kEndDatePrompt = "End date (YYYY-MM-DD):";

// "Fetching work history from {first} to {last}...", the retrieval's status line.
inline constexpr const char* kFetching = "Fetching work history from ";
inline std::string fetching(const std::string& first, const std::string& last) {
  return kFetching + first + " to " + last + "...";
}

// A period typed or given that cannot be used.
// "The period from {range} ends after 9999-12-31, …", range as "9999-12-02 to 10000-01-01".
inline std::string ends_past_calendar(const std::string& range) {
  return "The period from " + range + " ends after 9999-12-31, the last date korvani handles.";
}
inline std::string begins_before_calendar(const std::string& range) {
  return "The period from " + range + " begins before 0001-01-01, the first date korvani handles.";
}
inline constexpr const char* kNotADate = "Invalid format. Please use YYYY-MM-DD.";
inline constexpr const char* kStartAfterEnd = "Start date must be before end date!";
inline constexpr const char* kPeriodTooLong = "A period may span at most 50 years.";
inline constexpr const char* kNotAMonth = "Invalid month. Please use YYYY-MM or MM.";
inline constexpr const char* kNotAYear = "Invalid year. Please use YYYY.";

// What a retrieval came to.
inline constexpr const char* kNothingCame = "Could not retrieve any shift data for this period.";
inline constexpr const char* kNoRecords = "No work records found for this period.";
inline constexpr const char* kWorkedDaysTitle = "Worked Days in Period";
inline constexpr const char* kWeeklyTitle = "Worked Hours by Week";
inline constexpr const char* kShiftsTitle = "Shifts in Period";

// The statistics under a table: their heading, " - Period: {first} to {last}", " - Days
// Worked: {count}", " - Total Hours: {hours}".
inline constexpr const char* kWorkStatistics = "Work Statistics:";
inline std::string period_line(const std::string& first, const std::string& last) {
  return " - Period: " + first + " to " + last;
}
inline constexpr const char* kDaysWorked = " - Days Worked: ";
inline std::string days_worked(int count) { return kDaysWorked + std::to_string(count); }
inline std::string total_hours(const std::string& hours) { return " - Total Hours: " + hours; }
// With --expect: " - Expected Hours: {hours}", " - Balance: {balance}".
inline std::string expected_hours(const std::string& hours) {
  return " - Expected Hours: " + hours;
}
inline std::string balance(const std::string& balance) { return " - Balance: " + balance; }

// --expect and --workdays refused: "Invalid hours "{text}" for --expect (…)." and
// "Unknown weekday "{name}" for --workdays (…).".
inline std::string invalid_expect(const std::string& text) {
  return "Invalid hours \"" + text +
         "\" for --expect (use HOURS, HOURS/week or HOURS/day: 40, 37.5/week, 8/day).";
}
inline std::string unknown_weekday(const std::string& name) {
  return "Unknown weekday \"" + name +
         "\" for --workdays (use mon, tue, wed, thu, fri, sat, sun, joined by commas or as "
         "ranges: mon-fri, mon,wed-fri).";
}

// " - Days Absent: {figures}" under the shifts' table, figures as "3 (Vacation 2, Sick leave 1)".
inline std::string days_absent(const std::string& figures) { return " - Days Absent: " + figures; }

// The note for a list of shifts whose filter left no record of the period.
inline std::string no_records_with_status(const std::string& statuses) {
  return "No shift records with status " + statuses + " found for this period.";
}

// " - Planned after now: {figures}, not counted", figures as "8.00 hours in 1 shift".
inline std::string planned_after_now(const std::string& figures) {
  return " - Planned after now: " + figures + ", not counted";
}

// How every line about a failed call starts.
inline constexpr const char* kFailedToFetch = "Failed to fetch ";

// "Failed to fetch chunk at {date}: ", the start of a failed chunk's line.
inline constexpr const char* kFailedChunk = "Failed to fetch chunk at ";
inline std::string failed_chunk(const std::string& date) { return kFailedChunk + date + ": "; }

// A failed chunk's whole line: why, and the days (`missing`) that may be missing.
inline std::string failed_chunk(const std::string& date, const std::string& why,
                                const std::string& missing) {
  return failed_chunk(date) + why + " (" + missing + " may be missing)";
}

// The one line for `count` chunks not asked for, the latest at `date`, up to its "why".
inline std::string failed_chunks(std::size_t count, const std::string& date) {
  return kFailedToFetch + std::to_string(count) + " chunks at " + date + " and before: ";
}

// "Failed to fetch the shifts of {first} to {last}: ", a gap in the shifts' period call.
inline std::string failed_shifts(const std::string& first, const std::string& last) {
  return kFailedToFetch + ("the shifts of " + first + " to " + last + ": ");
}

// "korvani: {figures} planned after now were not counted", figures as "8.00 hours in 1 shift".
inline std::string planned_not_counted(const std::string& figures) {
  return "korvani: " + figures + " planned after now were not counted";
}

// " - Incomplete: {failed} of {calls} calls failed; …", under the statistics.
inline std::string incomplete(std::size_t failed, std::size_t calls) {
  return " - Incomplete: " + std::to_string(failed) + " of " + std::to_string(calls) +
         " calls failed; the totals may be short.";
}

// The note for `count` records without a readable date.
inline std::string undated_left_out(std::size_t count) {
  return count == 1 ? std::string("korvani: 1 record without a readable date was left out")
                    : "korvani: " + std::to_string(count) +
                          " records without a readable date were left out";
}

// Why a call or a chunk failed, as the client words it.
inline constexpr const char* kNotAList = "answer is not a list";
inline constexpr const char* kNotJson = "not valid JSON";
inline constexpr const char* kTwoTimeOuts = "not asked: two calls in a row timed out";
inline constexpr const char* kStillBusy = "not asked: the service is still busy";
inline constexpr const char* kBusy = "not asked: the service is busy";

// "not asked: the service asks to wait {seconds} s".
inline std::string not_asked_wait(long seconds) {
  return "not asked: the service asks to wait " + std::to_string(seconds) + " s";
}

// A failed sign-in: the menu's lines, then why in the menu's or the report's words.
inline constexpr const char* kLoginFailed = "Login failed.";
inline constexpr const char* kCheckCredentials = "Login failed. Please check your credentials.";
inline constexpr const char* kDebug = "Debug: ";  // before the client's last error
inline constexpr const char* kTurnedAway =
    "korvani: the service turned the sign-in away (429: too many requests)";
inline constexpr const char* kTryAgainLater = "; try again later";  // when no wait was asked

inline std::string refused_credentials(long status) {
  return "korvani: the service refused the e-mail or password (" + std::to_string(status) + ")";
}

inline std::string could_not_reach(const std::string& address) {
  return "korvani: could not reach " + address + ": ";
}

inline std::string no_session_within(const std::string& address, int seconds) {
  return "korvani: no session from " + address + " within " + std::to_string(seconds) + " s";
}

inline std::string answered_without_session(const std::string& address, long status) {
  return "korvani: the service at " + address + " answered with status " + std::to_string(status) +
         " and gave no session";
}

// The report's words: "korvani: sign-in refused ({status})".
inline std::string sign_in_refused(long status) {
  return "korvani: sign-in refused (" + std::to_string(status) + ")";
}

// What follows a refusal whose answer asked to wait.
inline std::string asks_to_wait(long seconds) {
  return "; the service asks to wait " + std::to_string(seconds) + " s";
}

// The process, its files and its password.
inline constexpr const char* kOutOfMemory = "korvani: out of memory";

// "korvani: TZ={tz} names no time zone known here; …".
inline std::string unknown_tz(const std::string& tz) {
  return "korvani: TZ=" + tz + " names no time zone known here; days and times are read in UTC";
}
inline constexpr const char* kNotARegularFile = "not a regular file";

// .env: skipped whole (prefix of why), keys it may not set, lines it could not read.
inline constexpr const char* kSkippedEnv = "korvani: Skipped .env: ";
inline constexpr const char* kIgnoredInEnv = "korvani: Ignored in .env: ";
inline std::string ignored_in_env(const std::string& keys) {
  return kIgnoredInEnv + keys +
         " (only KORVANI_EMAIL and KORVANI_PASSWORD are read there; other settings belong in the "
         "settings file: korvani help config)";
}
inline std::string unread_in_env(const std::string& lines) {
  return "korvani: " + lines + " of .env could not be read";
}
inline constexpr const char* kPasswordHasNul = "the password holds a NUL byte";
inline constexpr const char* kPasswordTooLong = "the password is longer than 64 KiB";

// Files in a shared folder that the program will not write.
inline constexpr const char* kForeignLink =
    "a link another user made in a shared folder (not followed)";
inline constexpr const char* kForeignFile =
    "a file another user owns in a shared folder (not written)";

// "{what} could not be written: ", why a file was kept when the run ended whole.
inline std::string not_written(const std::string& what) { return what + " could not be written: "; }

// Why an output file was kept as it was.
inline constexpr const char* kSignInFailedKept = "the sign-in failed";
inline constexpr const char* kNothingAskedKept = "nothing was asked of the service";
inline constexpr const char* kNothingRetrievedKept = "nothing could be retrieved";
inline constexpr const char* kPartNotRetrieved = "a part of the period could not be retrieved";

// "korvani: kept {path} as it was: {why}".
inline std::string kept_as_it_was(const std::string& path, const std::string& why) {
  return "korvani: kept " + path + " as it was: " + why;
}

// "KORVANI_PASSWORD_COMMAND failed: {why}".
inline std::string password_command_failed(const std::string& why) {
  return "KORVANI_PASSWORD_COMMAND failed: " + why;
}

// "korvani: cannot write {what}: ", the start of the line that says why.
inline std::string cannot_write(const std::string& what) {
  return "korvani: cannot write " + what + ": ";
}

}  // namespace korvani::test::message
