/*
 * Checks the conversions between calendar dates, local date-times and YYYY-MM-DD text. date_text()
 * and calendar_date() are tried at the last microsecond of a day, where rounding would show. The
 * parser's results are turned back into text with date_text(), so its table of cases relies on
 * that function being right.
 */
#include "util/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

using namespace std::chrono;

TEST(DateText, IsZeroPadded) {
  EXPECT_EQ(date_text(2024y / 3 / 5), "2024-03-05");
  EXPECT_EQ(date_text(year{987} / 12 / 31), "0987-12-31");
  EXPECT_EQ(date_text(make_local(2024y / 2 / 29, 23h, 59min, 59s) + 999999us), "2024-02-29");
}

TEST(CalendarDate, IgnoresTheTimeOfDay) {
  LocalDateTime late = make_local(2024y / 12 / 31, 23h, 59min, 59s) + 999999us;
  EXPECT_EQ(calendar_date(late), 2024y / 12 / 31);
  // One microsecond more carries through second, day, month and year.
  EXPECT_EQ(calendar_date(late + 1us), 2025y / 1 / 1);
}

TEST(ParseDateText, AcceptsOnlyRealDaysInTheExactForm) {
  struct Case {
    const char* text;
    const char* expected;  // as date text, or "none"
  };
  // Years run from 0001 to 9999, and February 29 needs a leap year. "+026-01-05" has the right
  // length, so it is the sign that must be refused, not the size.
  const std::vector<Case> cases = {
      {.text = "2026-01-05", .expected = "2026-01-05"},
      {.text = "2024-02-29", .expected = "2024-02-29"},
      {.text = "0001-01-01", .expected = "0001-01-01"},
      {.text = "9999-12-31", .expected = "9999-12-31"},
      {.text = "2026-02-30", .expected = "none"},
      {.text = "2023-02-29", .expected = "none"},
      {.text = "2026-04-31", .expected = "none"},
      {.text = "2026-13-01", .expected = "none"},
      {.text = "2026-00-10", .expected = "none"},
      {.text = "2026-01-00", .expected = "none"},
      {.text = "0000-01-01", .expected = "none"},
      {.text = "2026-1-05", .expected = "none"},
      {.text = "2026-01-5", .expected = "none"},
      {.text = "26-01-05", .expected = "none"},
      {.text = "02026-01-05", .expected = "none"},
      {.text = " 2026-01-05", .expected = "none"},
      {.text = "2026-01-05 ", .expected = "none"},
      {.text = "2026/01/05", .expected = "none"},
      {.text = "20260105", .expected = "none"},
      {.text = "+026-01-05", .expected = "none"},
      {.text = "2026-01-0x", .expected = "none"},
      {.text = "", .expected = "none"},
  };
  for (const auto& c : cases) {
    auto date = parse_date_text(c.text);
    // The conditional yields a std::string, so this compares contents, not pointers.
    EXPECT_EQ(date ? date_text(*date) : "none", c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace korvani
