/*
 * Turns an HTTP answer into one of three decisions: take it, ask once more after a wait, or stop
 * the retrieval. The wait is read from the Retry-After text, either as a count of seconds or as an
 * HTTP date compared with `now`. Nothing here sleeps or reads a clock; the caller passes the time
 * in, does the waiting, and passes the wait back as `waited` when it judges the second answer.
 */
#include "client/busy_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace korvani {
namespace {

using std::chrono::seconds;

// Far above any wait that is sat out, yet small enough that ten times it plus a digit fits a long
// long.
constexpr long long kMostSeconds = 1'000'000'000;

// False for an empty text, so an empty header value is not read as a wait of 0. The cast is needed
// because std::isdigit is undefined for negative char values.
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The number `text` of digits, at most kMostSeconds.
long long capped_number(std::string_view text) {
  long long value = 0;
  // Capping at every digit keeps a text of any length from overflowing: once at the cap, the value
  // stays there.
  for (char c : text) value = std::min(kMostSeconds, value * 10 + (c - '0'));
  return value;
}

// The two-digit number at `at` of `text`, or -1.
int two_digits(std::string_view text, std::size_t at) {
  const std::string_view part = text.substr(at, 2);
  return part.size() == 2 && all_digits(part) ? static_cast<int>(capped_number(part)) : -1;
}

// 1 to 12 for "Jan" to "Dec", else 0.
unsigned month_number(std::string_view name) {
  constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto found = std::find(kMonths.begin(), kMonths.end(), name);
  return found == kMonths.end() ? 0 : static_cast<unsigned>(found - kMonths.begin() + 1);
}

bool day_name(std::string_view name) {
  constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu",
                                                     "Fri", "Sat", "Sun"};
  return std::find(kDays.begin(), kDays.end(), name) != kDays.end();
}

// The moment of an IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT", the form HTTP sends.
std::optional<std::chrono::sys_seconds> http_date(std::string_view text) {
  // The size is tested first, which puts every fixed offset below within the text. The day name
  // must be one of the seven but is not compared with the date.
  if (text.size() != 29 || !day_name(text.substr(0, 3)) || text.substr(3, 2) != ", " ||
      text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':' ||
      text.substr(25) != " GMT" || !all_digits(text.substr(12, 4))) {
    return std::nullopt;
  }
  const int day = two_digits(text, 5);
  const int hour = two_digits(text, 17);
  const int minute = two_digits(text, 20);
  const int second = two_digits(text, 23);
  // A day of -1 is raised to 0 here, as it would wrap when made unsigned, and is refused below. An
  // unknown month becomes 0, which date.ok() refuses, as it does 31 Feb.
  const std::chrono::year_month_day date{
      std::chrono::year(static_cast<int>(capped_number(text.substr(12, 4)))),
      std::chrono::month(month_number(text.substr(8, 3))),
      std::chrono::day(static_cast<unsigned>(std::max(day, 0)))};
  // Second 60 is let through for a leap second; the sum below turns 23:59:60 into midnight of the
  // next day.
  if (day < 0 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 60) {
    return std::nullopt;
  }
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         seconds(second);
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // A text of blanks alone has to leave here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<seconds> retry_after_wait(std::string_view value,
                                        std::chrono::system_clock::time_point now) {
  value = trimmed(value);
  if (all_digits(value)) return seconds(capped_number(value));
  const auto date = http_date(value);
  if (!date) return std::nullopt;
  // In the clock's own nanoseconds, a date after 2262 would overflow.
  const auto left = *date - std::chrono::time_point_cast<std::chrono::microseconds>(now);
  if (left <= seconds(0)) return seconds(0);
  // Rounded up so that the retry never comes early: 1.2 s left becomes 2 s.
  return std::min(std::chrono::ceil<seconds>(left), seconds(kMostSeconds));
}

BusyAnswer busy_answer(const HttpResult& result, std::chrono::system_clock::time_point now,
                       std::optional<seconds> waited) {
  // No answer at all counts as status 0 and is taken as it is. Past the next line `result`
  // therefore holds a response and may be dereferenced.
  const long status = result ? result->status : 0;
  if (status != 429 && status != 503) return {};
  // Tested before Retry-After is read, so a second busy answer stops the retrieval even if it
  // names a short wait. This is what limits a call to one retry.
  if (waited) {
    return {.next = BusyAnswer::Next::stop,
            .failure = fmt::format("HTTP {} again after waiting {} s", status, waited->count()),
            .stop = "not asked: the service is still busy"};
  }
  const std::optional<seconds> wait = retry_after_wait(result->retry_after, now);
  if (!wait) {
    // A 503 alone may be one server's trouble; a 429 says that this client asks too much.
    if (status == 503) return {};
    return {.next = BusyAnswer::Next::stop,
            .failure = "HTTP 429",
            .stop = "not asked: the service is busy"};
  }
  // With the limit at 10 s, a wait of 10 is retried and one of 11 stops the retrieval.
  if (*wait > kLongestWait) {
    return {.next = BusyAnswer::Next::stop,
            .failure = fmt::format("HTTP {}, asking to wait {} s", status, wait->count()),
            .stop = fmt::format("not asked: the service asks to wait {} s", wait->count())};
  }
  // The wait may be 0, for "0" or a date already past, which means asking again at once.
  return {.next = BusyAnswer::Next::retry, .wait = *wait};
}

}  // namespace korvani
