// Grouping worked days by ISO week and by month.

#include "report/grouping.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

using namespace std::chrono;

TEST(Grouping, IsoWeeksBelongToTheYearOfTheirThursday) {
  struct Case {
    year_month_day date;
    std::string label;
  };
  const Case cases[] = {
      {.date = year(2026) / 2 / 14, .label = "2026-W07"},  // Saturday
      {.date = year(2026) / 2 / 16, .label = "2026-W08"},  // Monday starts the next week
      {.date = year(2026) / 2 / 15, .label = "2026-W07"},  // Sunday ends it
      {.date = year(2026) / 1 / 1, .label = "2026-W01"},   // a Thursday
      {.date = year(2026) / 12 / 31, .label = "2026-W53"},
      {.date = year(2027) / 1 / 1, .label = "2026-W53"},  // Friday of the last week of 2026
      {.date = year(2027) / 1 / 4, .label = "2027-W01"},
      {.date = year(2024) / 12 / 30, .label = "2025-W01"},  // Monday of the first week of 2025
      {.date = year(2021) / 1 / 3, .label = "2020-W53"},
  };
  for (const Case& c : cases) EXPECT_EQ(iso_week_label(c.date), c.label);
  EXPECT_EQ(month_label(year(2026) / 2 / 14), "2026-02");
}

TEST(Grouping, GroupsSumHoursAndCountDaysNewestFirst) {
  const WorkDays days = {{"2026-12-30", {8, "A"}},
                         {"2027-01-01", {4.5, "B"}},
                         {"2027-01-04", {7, "C"}},
                         {"2027-01-05", {0, "D"}},
                         {"2027-02-01", {1.25, "E"}}};
  const Period period = custom_period(year(2026) / 12 / 1, year(2027) / 2 / 28);
  const auto weeks = report_rows(days, Grouping::week, period);
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(weeks[0].label, "2027-W05");
  EXPECT_EQ(weeks[0].from, "2027-02-01");
  EXPECT_EQ(weeks[0].to, "2027-02-07");
  EXPECT_EQ(weeks[1].label, "2027-W01");
  EXPECT_DOUBLE_EQ(weeks[1].hours, 7);
  EXPECT_EQ(weeks[1].days, 2);  // a day worked with 0 hours still counts
  EXPECT_EQ(weeks[2].label, "2026-W53");
  EXPECT_DOUBLE_EQ(weeks[2].hours, 12.5);
  EXPECT_EQ(weeks[2].days, 2);

  const auto months = report_rows(days, Grouping::month, period);
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0].label, "2027-02");
  EXPECT_EQ(months[1].label, "2027-01");
  EXPECT_EQ(months[1].days, 3);
  EXPECT_DOUBLE_EQ(months[1].hours, 11.5);
  EXPECT_EQ(months[2].label, "2026-12");
  EXPECT_EQ(months[2].from, "2026-12-01");
  EXPECT_EQ(months[2].to, "2026-12-31");
  EXPECT_DOUBLE_EQ(total_hours(days), 20.75);
}

TEST(Grouping, AGroupThePeriodCutsShortShowsTheDatesItCovers) {
  const WorkDays days = {{"2026-12-30", {8, "A"}}, {"2027-01-04", {7, "C"}}};
  // Wednesday to the next Monday: the end of one week, the first day of the next.
  const Period period = custom_period(year(2026) / 12 / 30, year(2027) / 1 / 4);
  const auto weeks = report_rows(days, Grouping::week, period);
  ASSERT_EQ(weeks.size(), 2u);
  EXPECT_EQ(weeks[0].from, "2027-01-04");
  EXPECT_EQ(weeks[0].to, "2027-01-04");
  EXPECT_EQ(weeks[1].from, "2026-12-30");
  EXPECT_EQ(weeks[1].to, "2027-01-03");
  const auto months = report_rows(days, Grouping::month, period);
  EXPECT_EQ(months[0].from, "2027-01-01");
  EXPECT_EQ(months[0].to, "2027-01-04");
  EXPECT_EQ(months[1].from, "2026-12-30");
  EXPECT_EQ(months[1].to, "2026-12-31");
}

TEST(Grouping, DaysKeepTheirDescriptionAsText) {
  const WorkDays days = {{"2026-03-01", {8, Json(42)}}, {"2026-03-02", {7.5, "Desk"}}};
  const auto rows =
      report_rows(days, Grouping::day, custom_period(year(2026) / 3 / 1, year(2026) / 3 / 2));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "2026-03-02");
  EXPECT_EQ(rows[0].details, "Desk");
  EXPECT_EQ(rows[1].details, "42");
  EXPECT_EQ(rows[1].days, 1);
}

}  // namespace
}  // namespace korvani
