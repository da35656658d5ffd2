/*
 * Converts between zoneless date-times, calendar dates and YYYY-MM-DD text by std::chrono
 * arithmetic alone, without consulting a time zone.
 */
#include "util/calendar.h"

#include <fmt/format.h>

#include "util/text.h"

namespace korvani {

using namespace std::chrono;

namespace {

// The value of `text[pos, pos + width)` when all of it is digits.
std::optional<int> digits_at(std::string_view text, std::size_t pos, std::size_t width) {
  int value = 0;
  // The caller must make sure that pos + width lies within text; parse_date_text does so by
  // checking the length first.
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

LocalDateTime make_local(year_month_day date, hours h, minutes m, seconds s) {
  return local_days{date} + h + m + s;
}

// floor, not a truncating cast: one second before 1970-01-01 must give 1969-12-31.
year_month_day calendar_date(LocalDateTime t) { return year_month_day{floor<days>(t)}; }

sys_days monday_of(year_month_day date) {
  const sys_days day{date};
  // Weekday subtraction wraps to 0 to 6 days, so a Sunday goes back six days and a Monday stays.
  return day - (weekday{day} - Monday);
}

std::string date_text(year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string date_text(LocalDateTime t) { return date_text(calendar_date(t)); }

std::optional<year_month_day> parse_date_text(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto y = digits_at(text, 0, 4);
  auto m = digits_at(text, 5, 2);
  auto d = digits_at(text, 8, 2);
  if (!y || !m || !d || *y == 0) return std::nullopt;
  year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // Digits alone don't make a date: 2023-02-29 gets this far and is refused here.
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace korvani
