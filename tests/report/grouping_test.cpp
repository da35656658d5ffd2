// Grouping worked days by ISO week and by month.

#include "report/grouping.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

using namespace std::chrono;

// An ISO week runs Monday to Sunday and takes its number and year from its Thursday, so the year
// in the label can differ from the year of the date. 2021-01-03 is a Sunday whose week has its
// Thursday on 2020-12-31, hence 2020-W53.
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
  // A month label follows the plain calendar date, with the month padded to two digits.
  EXPECT_EQ(month_label(year(2026) / 2 / 14), "2026-02");
}

TEST(Grouping, GroupsSumHoursAndCountDaysNewestFirst) {
  // The days are chosen so that week and month disagree about one of them: 1 January 2027 lies in
  // the last ISO week of 2026 but in the month 2027-01.
  const WorkDays days = {{2026y / 12 / 30, {8, "A"}},
                         {2027y / 1 / 1, {4.5, "B"}},
                         {2027y / 1 / 4, {7, "C"}},
                         {2027y / 1 / 5, {0, "D"}},
                         {2027y / 2 / 1, {1.25, "E"}}};
  const Period period = custom_period(year(2026) / 12 / 1, year(2027) / 2 / 28);
  // 2026-W49 (from Tuesday 1 December) to 2027-W08, those without work included.
  const auto weeks = report_rows(days, Grouping::week, period);
  // Five weeks of 2026 (W49 to W53) and eight of 2027 (W01 to W08) make 13 rows. With the newest
  // first, index 7 is 2027-W01 and index 8 is 2026-W53.
  ASSERT_EQ(weeks.size(), 13u);
  EXPECT_EQ(weeks[0].label, "2027-W08");
  EXPECT_EQ(weeks[0].days, 0);
  EXPECT_EQ(weeks[3].label, "2027-W05");
  EXPECT_EQ(weeks[3].from, "2027-02-01");
  EXPECT_EQ(weeks[3].to, "2027-02-07");
  EXPECT_EQ(weeks[7].label, "2027-W01");
  EXPECT_DOUBLE_EQ(weeks[7].hours, 7);
  EXPECT_EQ(weeks[7].days, 2);  // a day worked with 0 hours still counts
  EXPECT_EQ(weeks[8].label, "2026-W53");
  // 8 hours on 30 December and 4.5 on 1 January fall in the same ISO week, so they add up to 12.5
  // across the change of year.
  EXPECT_DOUBLE_EQ(weeks[8].hours, 12.5);
  EXPECT_EQ(weeks[8].days, 2);
  EXPECT_EQ(weeks[12].label, "2026-W49");
  // The Monday of W49 is 30 November, before the period, so the row begins on the period's own
  // first day.
  EXPECT_EQ(weeks[12].from, "2026-12-01");

  const auto months = report_rows(days, Grouping::month, period);
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0].label, "2027-02");
  EXPECT_EQ(months[1].label, "2027-01");
  // By month, 1 January counts for January: 4.5 + 7 + 0 hours over three days give 11.5.
  EXPECT_EQ(months[1].days, 3);
  EXPECT_DOUBLE_EQ(months[1].hours, 11.5);
  EXPECT_EQ(months[2].label, "2026-12");
  EXPECT_EQ(months[2].from, "2026-12-01");
  EXPECT_EQ(months[2].to, "2026-12-31");
  // The total takes the days alone, without a period: 8 + 4.5 + 7 + 0 + 1.25.
  EXPECT_DOUBLE_EQ(total_hours(days), 20.75);
}

// A row as "label from to hours days".
std::string row_text(const ReportRow& row) {
  // std::to_string writes a double with six decimals, which is why the expected rows below read
  // "5.000000".
  return row.label + " " + row.from + " " + row.to + " " + std::to_string(row.hours) + " " +
         std::to_string(row.days);
}

// Keeps the order of the rows, so comparing two lists checks their number and order as well as
// their contents.
std::vector<std::string> rows_text(const std::vector<ReportRow>& rows) {
  std::vector<std::string> out;
  for (const ReportRow& row : rows) out.push_back(row_text(row));
  return out;
}

TEST(Grouping, EveryGroupThePeriodTouchesIsARowInEitherOrder) {
  struct Case {
    const char* name;
    WorkDays days;
    Grouping by;
    Period period;
    std::vector<std::string> oldest_first;
  };
  // Rows are clipped to the period and hours are summed from the days inside it. In the January
  // row the 30th is left out, so 2 hours and one day remain; 16 and 17 March share W12, giving 2 +
  // 3 = 5 hours over two days.
  const Case cases[] = {
      {.name = "a week within one day",
       .days = {},
       .by = Grouping::week,
       .period = custom_period(year(2026) / 3 / 4, year(2026) / 3 / 4),
       .oldest_first = {"2026-W10 2026-03-04 2026-03-04 0.000000 0"}},
      {.name = "weeks across the new year, none worked",
       .days = {},
       .by = Grouping::week,
       .period = custom_period(year(2026) / 12 / 27, year(2027) / 1 / 11),
       .oldest_first = {"2026-W52 2026-12-27 2026-12-27 0.000000 0",
                        "2026-W53 2026-12-28 2027-01-03 0.000000 0",
                        "2027-W01 2027-01-04 2027-01-10 0.000000 0",
                        "2027-W02 2027-01-11 2027-01-11 0.000000 0"}},
      // A day outside the period's dates is in no group.
      {.name = "months from the end of January to March",
       .days = {{2026y / 1 / 30, {1, "A"}}, {2026y / 1 / 31, {2, "B"}}, {2026y / 4 / 1, {4, "C"}}},
       .by = Grouping::month,
       .period = custom_period(year(2026) / 1 / 31, year(2026) / 3 / 2),
       .oldest_first = {"2026-01 2026-01-31 2026-01-31 2.000000 1",
                        "2026-02 2026-02-01 2026-02-28 0.000000 0",
                        "2026-03 2026-03-01 2026-03-02 0.000000 0"}},
      {.name = "the first days of three weeks",
       .days = {{2026y / 3 / 2, {1, "A"}}, {2026y / 3 / 16, {2, "B"}}, {2026y / 3 / 17, {3, "C"}}},
       .by = Grouping::week,
       .period = custom_period(year(2026) / 3 / 2, year(2026) / 3 / 22),
       .oldest_first = {"2026-W10 2026-03-02 2026-03-08 1.000000 1",
                        "2026-W11 2026-03-09 2026-03-15 0.000000 0",
                        "2026-W12 2026-03-16 2026-03-22 5.000000 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows_text(report_rows(c.days, c.by, c.period, RowOrder::oldest_first)),
              c.oldest_first);
    // The other order must hold exactly the same rows reversed, so each case is written out only
    // once.
    const std::vector<std::string> newest_first(c.oldest_first.rbegin(), c.oldest_first.rend());
    EXPECT_EQ(rows_text(report_rows(c.days, c.by, c.period, RowOrder::newest_first)), newest_first);
  }
}

TEST(Grouping, AGroupThePeriodCutsShortShowsTheDatesItCovers) {
  const WorkDays days = {{2026y / 12 / 30, {8, "A"}}, {2027y / 1 / 4, {7, "C"}}};
  // Wednesday to the next Monday: the end of one week, the first day of the next.
  const Period period = custom_period(year(2026) / 12 / 30, year(2027) / 1 / 4);
  // No order is passed, so the newest group comes first: index 0 is the week of 4 January, cut at
  // its end, and index 1 is W53, cut at its start but running to its own Sunday.
  const auto weeks = report_rows(days, Grouping::week, period);
  ASSERT_EQ(weeks.size(), 2u);
  EXPECT_EQ(weeks[0].from, "2027-01-04");
  EXPECT_EQ(weeks[0].to, "2027-01-04");
  EXPECT_EQ(weeks[1].from, "2026-12-30");
  EXPECT_EQ(weeks[1].to, "2027-01-03");
  // By month the same period splits at the new year instead of at the Monday.
  const auto months = report_rows(days, Grouping::month, period);
  EXPECT_EQ(months[0].from, "2027-01-01");
  EXPECT_EQ(months[0].to, "2027-01-04");
  EXPECT_EQ(months[1].from, "2026-12-30");
  EXPECT_EQ(months[1].to, "2026-12-31");
}

TEST(Grouping, DaysKeepTheirDescriptionAsText) {
  // One description is a JSON number and one a string: the number must come out as the text 42,
  // the string without quotes around it.
  const WorkDays days = {{2026y / 3 / 1, {8, Json(42)}}, {2026y / 3 / 2, {7.5, "Desk"}}};
  const auto rows =
      report_rows(days, Grouping::day, custom_period(year(2026) / 3 / 1, year(2026) / 3 / 2));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "2026-03-02");
  EXPECT_EQ(rows[0].details, "Desk");
  EXPECT_EQ(rows[1].details, "42");
  EXPECT_EQ(rows[1].days, 1);
  // The same days with the order given explicitly; the call above leaves it out and gets the
  // newest day first.
  const auto oldest =
      report_rows(days, Grouping::day, custom_period(year(2026) / 3 / 1, year(2026) / 3 / 2),
                  RowOrder::oldest_first);
  ASSERT_EQ(oldest.size(), 2u);
  EXPECT_EQ(oldest[0].label, "2026-03-01");
  EXPECT_EQ(oldest[1].label, "2026-03-02");
}

}  // namespace
}  // namespace korvani
