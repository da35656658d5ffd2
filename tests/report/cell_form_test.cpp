// Dates with their weekday and hours in hours and minutes, as the command's tables write them.

#include "report/cell_form.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

using namespace std::chrono;

TEST(CellForm, HoursAreDecimalsOrRoundedOnceToTheMinute) {
  struct Case {
    double hours;
    const char* decimal;
    const char* hm;
  };
  const Case cases[] = {
      {0, "0.00", "0:00"},
      {7.75, "7.75", "7:45"},
      {7.999, "8.00", "8:00"},  // 479.94 minutes: one rounding, never "7:60"
      {7.991, "7.99", "7:59"},
      {0.1, "0.10", "0:06"},
      {1.0 / 3, "0.33", "0:20"},
      {7.125, "7.12", "7:08"},  // 427.5 minutes, half away from zero
      {100.5, "100.50", "100:30"},
      {-1.5, "-1.50", "-1:30"},
      {-0.001, "-0.00", "0:00"},  // nothing left to be negative
      {2e12, "2000000000000.00", "2000000000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(hours_text(c.hours, HoursFormat::decimal), c.decimal);
    EXPECT_EQ(hours_text(c.hours, HoursFormat::hm), c.hm);
  }
}

TEST(CellForm, DatesTakeTheirWeekdayInEnglishWhenAsked) {
  struct Case {
    year_month_day date;
    const char* with_weekday;
  };
  const Case cases[] = {
      {year(2026) / 12 / 21, "Mon 2026-12-21"}, {year(2024) / 2 / 29, "Thu 2024-02-29"},
      {year(2000) / 1 / 1, "Sat 2000-01-01"},   {year(1) / 1 / 1, "Mon 0001-01-01"},
      {year(9999) / 12 / 31, "Fri 9999-12-31"}, {year(2026) / 3 / 8, "Sun 2026-03-08"},
      {year(2026) / 3 / 10, "Tue 2026-03-10"},  {year(2026) / 3 / 11, "Wed 2026-03-11"},
  };
  for (const Case& c : cases) {
    const std::string iso = std::string(c.with_weekday).substr(4);
    EXPECT_EQ(date_cell(c.date, {.weekday = true}), c.with_weekday);
    EXPECT_EQ(date_cell(iso, {.weekday = true}), c.with_weekday);
    EXPECT_EQ(date_cell(c.date, {}), iso);
    EXPECT_EQ(date_cell(iso, {}), iso);
  }
  // Only a date takes a weekday: a week's label stays as it is.
  EXPECT_EQ(date_cell(std::string_view("2026-W07"), {.weekday = true}), "2026-W07");
}

}  // namespace
}  // namespace korvani
