// The hours a contract expects over a period, row by row and in all, and the balance against
// the hours worked.

#include "report/expected_hours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/grouping.h"

namespace korvani {
namespace {

using namespace std::chrono;

// 2026-03-02 is a Monday; March 2026 has 22 weekdays.
constexpr auto kMonday = 2026y / 3 / 2;

// Monday to Friday unless told otherwise, so 40 hours a week make 8 a day.
Contract weekly(double hours, WorkWeekdays days = kMondayToFriday) {
  return {.hours = {hours, ContractUnit::week}, .workdays = days};
}

TEST(ExpectedHours, EachWorkDayUpToTodayExpectsItsShareAndAnAbsenceIsCredited) {
  struct Case {
    std::string name;
    Contract contract;
    year_month_day first;
    year_month_day last;
    AbsenceDays absent;
    year_month_day today;
    std::vector<double> weeks;  // each ISO week's row, oldest first
    double total;
  };
  // A weekly figure is shared evenly among the work days. From Wednesday 4 March to Tuesday the
  // 10th, 40 a week gives 3 * 8 = 24 and then 2 * 8 = 16. March starts on a Sunday, so its first
  // ISO week expects 0 and its last, with two work days, 2 * 7.5 = 15. In the masks the lowest bit
  // is Monday: 0b1100011 is Saturday to Tuesday, 20 / 4 = 5 a day, and the absent Sunday leaves 5
  // in the first week.
  const Case cases[] = {
      {"a whole week", weekly(40), kMonday, 2026y / 3 / 8, {}, 2026y / 12 / 31, {40}, 40},
      {"two absences in a week",
       weekly(40),
       kMonday,
       2026y / 3 / 15,
       {2026y / 3 / 3, 2026y / 3 / 4},
       2026y / 12 / 31,
       {24, 40},
       64},
      {"an absence on a Saturday or outside the period changes nothing",
       weekly(40),
       kMonday,
       2026y / 3 / 8,
       {2026y / 3 / 7, 2026y / 3 / 9},
       2026y / 12 / 31,
       {40},
       40},
      {"a day both worked and absent is credited",
       weekly(37.5),
       kMonday,
       2026y / 3 / 8,
       {kMonday},
       2026y / 12 / 31,
       {30},
       30},
      {"weeks cut by the period's edges",
       weekly(40),
       2026y / 3 / 4,
       2026y / 3 / 10,
       {},
       2026y / 12 / 31,
       {24, 16},
       40},
      {"a month of 37.5 a week",
       weekly(37.5),
       2026y / 3 / 1,
       2026y / 3 / 31,
       {},
       2026y / 12 / 31,
       {0, 37.5, 37.5, 37.5, 37.5, 15},
       165},
      {"per day",
       {.hours = {8, ContractUnit::day}},
       kMonday,
       2026y / 3 / 15,
       {2026y / 3 / 13},
       2026y / 12 / 31,
       {40, 32},
       72},
      {"per day on three work days",
       {.hours = {6, ContractUnit::day}, .workdays = WorkWeekdays{0b0010101}},
       kMonday,
       2026y / 3 / 8,
       {},
       2026y / 12 / 31,
       {18},
       18},
      {"Monday and Wednesday to Friday",
       weekly(38, WorkWeekdays{0b0011101}),
       kMonday,
       2026y / 3 / 10,  // the next Monday and Tuesday: one work day
       {},
       2026y / 12 / 31,
       {38, 9.5},
       47.5},
      {"Saturday to Tuesday, over the weekend",
       weekly(20, WorkWeekdays{0b1100011}),
       2026y / 3 / 4,
       2026y / 3 / 10,
       {2026y / 3 / 8},
       2026y / 12 / 31,
       {5, 10},
       15},
      {"a third of 40 hours a day adds up to 40",
       weekly(40, WorkWeekdays{0b0010101}),
       kMonday,
       2026y / 3 / 8,
       {},
       2026y / 12 / 31,
       {40},
       40},
      {"a period ending after today expects up to today, today included",
       weekly(40),
       kMonday,
       2026y / 3 / 15,
       {},
       2026y / 3 / 4,
       {24, 0},
       24},
      {"today before the period: nothing",
       weekly(40),
       kMonday,
       2026y / 3 / 8,
       {},
       2026y / 3 / 1,
       {0},
       0},
      {"no hours", weekly(0), kMonday, 2026y / 3 / 8, {}, 2026y / 12 / 31, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Today is handed in, so the results do not hang on the clock. Most cases set it to the end of
    // the year, where it cuts nothing off.
    const ExpectedHours expected(c.contract, c.first, c.last, c.absent, c.today);
    EXPECT_DOUBLE_EQ(expected.total(), c.total);
    // No work days are given, so the rows come from the period alone, and a week that expects 0
    // still has its row.
    const auto rows = report_rows({}, Grouping::week, custom_period(c.first, c.last),
                                  RowOrder::oldest_first, &expected);
    std::vector<double> weeks;
    // No case expects a negative figure, so -1 makes a row without one fail instead of passing for
    // 0.
    for (const ReportRow& row : rows) weeks.push_back(row.expected.value_or(-1));
    ASSERT_EQ(weeks.size(), c.weeks.size());
    // Compared with a tolerance of a few units in the last place, since shares such as 40 / 3 have
    // no exact double.
    for (std::size_t i = 0; i < weeks.size(); ++i) EXPECT_DOUBLE_EQ(weeks[i], c.weeks[i]) << i;
  }
}

TEST(ExpectedHours, ADayOrRangeOutsideThePeriodExpectsNothingOfIt) {
  const ExpectedHours expected(weekly(40), kMonday, 2026y / 3 / 8, {}, 2026y / 12 / 31);
  // The 7th is a Saturday inside the period. The 9th is a Monday, a work day by the contract, so
  // only the period's end can make it 0.
  EXPECT_EQ(expected.on(kMonday), 8);
  EXPECT_EQ(expected.on(2026y / 3 / 7), 0);
  EXPECT_EQ(expected.on(2026y / 3 / 1), 0);
  EXPECT_EQ(expected.on(2026y / 3 / 9), 0);
  // A range is cut to the period: here the 2nd and 3rd remain, 2 * 8 = 16, and in the next line
  // only Friday the 6th is a work day.
  EXPECT_EQ(expected.between(2026y / 2 / 1, 2026y / 3 / 3), 16);
  EXPECT_EQ(expected.between(2026y / 3 / 6, 2026y / 4 / 30), 8);
  // A range that ends before it starts is empty, not negative.
  EXPECT_EQ(expected.between(2026y / 3 / 5, 2026y / 3 / 4), 0);
}

// By day, the work days without work are rows of their own, so the rows add up to the whole.
TEST(ExpectedHours, ByDayTheWorkDaysWithoutWorkAreRowsToo) {
  const WorkDays days = {{kMonday, {9, "Desk"}}, {2026y / 3 / 7, {4, "Weekend"}}};
  // The absence on Wednesday the 4th and today being Thursday the 5th leave Monday, Tuesday and
  // Thursday to expect 8 each. Wednesday and Friday get no row, while Saturday has one because it
  // was worked, though nothing was expected of it.
  const ExpectedHours expected(weekly(40), kMonday, 2026y / 3 / 8, {2026y / 3 / 4}, 2026y / 3 / 5);
  const auto rows = report_rows(days, Grouping::day, custom_period(kMonday, 2026y / 3 / 8),
                                RowOrder::oldest_first, &expected);
  struct Row {
    std::string label;
    double hours;
    double expected;
    std::string details;
  };
  const std::vector<Row> want = {{"2026-03-02", 9, 8, "Desk"},
                                 {"2026-03-03", 0, 8, ""},
                                 {"2026-03-05", 0, 8, ""},
                                 {"2026-03-07", 4, 0, "Weekend"}};
  // Stops before the loop, which indexes both lists by the same number.
  ASSERT_EQ(rows.size(), want.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].label);
    EXPECT_EQ(rows[i].label, want[i].label);
    EXPECT_EQ(rows[i].hours, want[i].hours);
    EXPECT_EQ(rows[i].expected, want[i].expected);
    EXPECT_EQ(rows[i].details, want[i].details);
  }
  // Without a contract, the worked days alone, as always.
  EXPECT_EQ(report_rows(days, Grouping::day, custom_period(kMonday, 2026y / 3 / 8)).size(), 2u);
}

TEST(ExpectedHours, TheBalanceIsOfTheFiguresAsShownAndSigned) {
  struct Case {
    double hours;
    double expected;
    double balance;
    std::string text;
  };
  // Each figure is rounded to hundredths before the subtraction, so the balance agrees with the
  // columns beside it: 8.006 shows as 8.01, which less 8 is +0.01, and 40 / 3 shows as 13.33. A
  // balance of zero takes no sign.
  const Case cases[] = {
      {42.5, 40, 2.5, "+2.50"},  {23.75, 40, -16.25, "-16.25"},
      {40, 40, 0, "0.00"},       {7.125, 7.12, 0, "0.00"},  // 7.125 shows as 7.12
      {0.004, 0, 0, "0.00"},     {0, 40.0 / 3, -13.33, "-13.33"},
      {8.006, 8, 0.01, "+0.01"}, {0, 0, 0, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double difference = balance(c.hours, c.expected);
    // The difference has to be rounded too: 8.01 - 8 in doubles misses 0.01 by more than this
    // comparison allows.
    EXPECT_DOUBLE_EQ(difference, c.balance);
    // -0.0 equals 0.0, so the comparison above cannot tell them apart; only the sign bit does.
    EXPECT_FALSE(std::signbit(difference) && difference == 0) << "never -0";
    EXPECT_EQ(balance_text(difference), c.text);
  }
}

}  // namespace
}  // namespace korvani
