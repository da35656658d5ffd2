/*
 * Builds the report's terminal tables and closing statistics from small hand-made sets of days and
 * checks the cells, the line order and the styles. Cells are compared as finished strings, so
 * rounding, signs and row order are all part of what is expected. Statistics come as lines of
 * styled spans: plain_line drops the styles to compare the wording, and single spans are looked up
 * for their colour. The whole report puts its table first and its statistics after it, followed by
 * a warning on failed calls or a line on planned shifts where there is one.
 */
#include "report/report_table.h"

#include <gtest/gtest.h>

#include <set>

#include "report/coverage.h"
#include "support/messages.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::chrono_literals;

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// The days are entered out of date order, so the order of the rows cannot come from the order of
// entry. Details that are a JSON object are shown as compact JSON text.
TEST(ReportTable, RowsRunFromTheLatestDayDown) {
  WorkDays days;
  days[2026y / 3 / 2] = {7.125, "Early"};
  days[2026y / 3 / 10] = {0.0, "Worked"};
  days[2026y / 2 / 27] = {7.5, Json{{"Name", "Desk"}}};
  const Table table = worked_days_table(days);
  EXPECT_EQ(table.title, kWorkedDaysTitle);
  EXPECT_EQ(table.header_style, Style::bold_magenta);
  ASSERT_EQ(table.columns.size(), 3u);
  EXPECT_EQ(table.columns[0].style, Style::cyan);
  EXPECT_EQ(table.columns[1].align, Align::right);
  EXPECT_EQ(table.columns[2].style, Style::dim);
  const std::vector<std::vector<std::string>> rows = {
      {"2026-03-10", "0.00", "Worked"},
      {"2026-03-02", "7.12", "Early"},
      {"2026-02-27", "7.50", "{\"Name\":\"Desk\"}"},
  };
  EXPECT_EQ(table.rows, rows);
  const std::vector<std::vector<std::string>> oldest_first(rows.rbegin(), rows.rend());
  EXPECT_EQ(worked_days_table(days, RowOrder::oldest_first).rows, oldest_first);
}

TEST(ReportTable, StatisticsSumTheUnroundedHoursAndNameThePeriod) {
  WorkDays days;
  days[2026y / 3 / 1] = {0.004, "a"};
  days[2026y / 3 / 2] = {0.004, "b"};  // each day shows 0.00, yet together they make 0.01
  const Period period =
      custom_period(year(2026) / month(2) / day(15), year(2026) / month(3) / day(15));
  const auto lines = statistics_lines(days, period);
  // An empty line, the heading, the period, the days worked and the total hours. Later tests count
  // on this order when they pick a line by its index.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].empty());
  EXPECT_EQ(plain_line(lines[1]), kWorkStatistics);
  EXPECT_EQ(lines[1][0].style, Style::bold);
  EXPECT_EQ(plain_line(lines[2]), period_line("2026-02-15", "2026-03-15"));
  // Span 0 is the label and span 1 the value, which carries the colour.
  EXPECT_EQ(lines[2][1].style, Style::cyan);
  EXPECT_EQ(plain_line(lines[3]), days_worked(2));
  EXPECT_EQ(lines[3][1].style, Style::bold_green);
  EXPECT_EQ(plain_line(lines[4]), total_hours("0.01"));
  EXPECT_EQ(lines[4][1].style, Style::bold_green);
}

// The styles that appear in `lines`, plain included.
std::set<Style> styles_in(const std::vector<std::vector<Span>>& lines) {
  // A set, so a style used by many spans counts once and a test can simply ask whether it occurs.
  std::set<Style> styles;
  for (const auto& line : lines) {
    for (const Span& span : line) styles.insert(span.style);
  }
  return styles;
}

TEST(ReportTable, AReportWithAGapEndsItsStatisticsWithTheIncompleteLine) {
  const WorkDays days = {{2026y / 3 / 2, {7.5, "Desk"}}};
  const Period period = custom_period(year(2026) / 1 / 1, year(2026) / 3 / 15);
  const FailedChunk chunk{.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"};
  struct Case {
    ReportCoverage coverage;
    std::string last_line;
  };
  // Undated records alone leave a report complete, so the first case ends with its total hours, as
  // if nothing were missing.
  const Case cases[] = {
      {.coverage = {.calls = 3, .failed = {}, .undated = 2}, .last_line = total_hours("7.50")},
      {.coverage = {.calls = 3, .failed = {chunk}, .undated = 0},
       .last_line = "1 of 3 calls failed"},
      {.coverage = {.calls = 8, .failed = {chunk, chunk}, .undated = 0},
       .last_line = "2 of 8 calls failed"},
  };
  for (const Case& c : cases) {
    for (Grouping by : {Grouping::day, Grouping::month}) {
      const auto lines = table_report(days, by, period, c.coverage, {}, {.max_width = 80});
      ASSERT_FALSE(lines.empty());
      if (c.coverage.complete()) {
        EXPECT_EQ(plain_line(lines.back()), c.last_line);
        // The checks below dereference the warning line, which a complete report does not have.
        continue;
      }
      // The line itself is worded in coverage_test.cpp.
      EXPECT_EQ(plain_line(lines.back()), plain_line(*incomplete_line(c.coverage)));
      // The expected line above comes from incomplete_line itself; this check ties the failed and
      // total calls to fixed words.
      EXPECT_NE(plain_line(lines.back()).find(c.last_line), std::string::npos);
      EXPECT_EQ(plain_line(lines[lines.size() - 2]), total_hours("7.50"));
      // The warning stands out from every statistic above it.
      const auto statistics = statistics_lines(days, period);
      // The style of the warning's last span must not occur anywhere in the statistics.
      EXPECT_EQ(styles_in(statistics).count(lines.back().back().style), 0u);
    }
  }
}

// The shifts planned after now close the statistics, whole or not, and only when there are any.
TEST(ReportTable, TheShiftsPlannedAfterNowEndTheStatistics) {
  // The single day with work gives the total of 7.50 hours, which ends the report when nothing is
  // planned.
  const WorkDays days = {{2026y / 12 / 16, {7.5, "Desk"}}};
  const Period period = custom_period(year(2026) / 12 / 1, year(2026) / 12 / 31);
  const FailedChunk chunk{.date = "2026-12-31", .reason = "HTTP 503", .first_day = "2026-12-01"};
  struct Case {
    PlannedShifts planned;
    ReportCoverage coverage;
    std::string last_line;
  };
  // The second case has a failed call as well, and the planned line still comes last. It also
  // covers the singular "shift" and the tie 7.125, shown as 7.12.
  const Case cases[] = {
      {{.shifts = 2, .hours = 10},
       {.calls = 1, .failed = {}, .undated = 0, .negative = 0},
       planned_after_now("10.00 hours in 2 shifts")},
      {{.shifts = 1, .hours = 7.125},
       {.calls = 2, .failed = {chunk}, .undated = 0, .negative = 0},
       planned_after_now("7.12 hours in 1 shift")},
      {{}, {.calls = 1, .failed = {}, .undated = 0, .negative = 0}, total_hours("7.50")},
  };
  for (const Case& c : cases) {
    const auto lines =
        table_report(days, Grouping::day, period, c.coverage, c.planned, {.max_width = 80});
    EXPECT_EQ(plain_line(lines.back()), c.last_line);
  }
  // The note words the same figures differently from the line in the statistics, and is empty when
  // no shift is planned.
  EXPECT_EQ(plain_line(*planned_note({.shifts = 2, .hours = 10})),
            planned_not_counted("10.00 hours in 2 shifts"));
  EXPECT_FALSE(planned_note({}).has_value());
}

// The notes under a report are neither plain text nor dressed as its results, and the gap
// warning differs from the note on undated records.
TEST(ReportTable, TheNotesUnderAReportStandApartFromItsStatistics) {
  const WorkDays days = {{2026y / 3 / 2, {7.5, "Desk"}}};
  const Period period = custom_period(year(2026) / 1 / 1, year(2026) / 3 / 15);
  const FailedChunk chunk{.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"};
  const Style incomplete = incomplete_line({.calls = 3, .failed = {chunk}})->back().style;
  const Style undated = undated_line(3)->front().style;
  std::set<Style> results = styles_in(statistics_lines(days, period));
  // Plain is added by hand, so the notes must differ from it even if no span in the statistics
  // uses it.
  results.insert(Style::plain);
  EXPECT_EQ(results.count(incomplete), 0u);
  EXPECT_EQ(results.count(undated), 0u);
  EXPECT_NE(incomplete, undated);
}

TEST(ReportTable, TheGroupedTableShowsLabelsHoursAndDays) {
  // Days on both sides of the new year: weeks and months cross it.
  const WorkDays days = {
      {2026y / 12 / 30, {7.125, "Ops"}},
      {2026y / 12 / 31, {8, "Desk"}},
      {2027y / 1 / 1, {0, Json(42)}},
      {2027y / 1 / 4, {7.5, "Desk"}},
  };
  // The period runs from a Tuesday to a Monday, so W49 starts on 1 December instead of 30
  // November, and W01 is a single day.
  const Period period = custom_period(year(2026) / 12 / 1, year(2027) / 1 / 4);
  const Table table = grouped_table(days, Grouping::week, period);
  EXPECT_EQ(table.title, kWeeklyTitle);
  ASSERT_EQ(table.columns.size(), 5u);
  EXPECT_EQ(table.columns[0].header, "Week");
  EXPECT_EQ(table.columns[4].header, "Days");
  // W53 counts 3 days because the entry of 1 January has 0 hours but is still a day. Weeks without
  // an entry keep their row with zeros.
  const std::vector<std::vector<std::string>> weeks = {
      {"2027-W01", "2027-01-04", "2027-01-04", "7.50", "1"},
      {"2026-W53", "2026-12-28", "2027-01-03", "15.12", "3"},
      {"2026-W52", "2026-12-21", "2026-12-27", "0.00", "0"},
      {"2026-W51", "2026-12-14", "2026-12-20", "0.00", "0"},
      {"2026-W50", "2026-12-07", "2026-12-13", "0.00", "0"},
      {"2026-W49", "2026-12-01", "2026-12-06", "0.00", "0"}};
  EXPECT_EQ(table.rows, weeks);
  const std::vector<std::vector<std::string>> oldest_first(weeks.rbegin(), weeks.rend());
  EXPECT_EQ(grouped_table(days, Grouping::week, period, RowOrder::oldest_first).rows, oldest_first);
  EXPECT_EQ(grouped_table(days, Grouping::month, period).columns[0].header, "Month");
}

// Three days from Monday to Wednesday at 8 hours each, with today long past the end, so all of
// them count: 24 expected, 13.50 worked, balance -10.50.
TEST(ReportTable, WithExpectTheTablesAndStatisticsWeighTheHours) {
  const WorkDays days = {{2026y / 3 / 2, {9.5, "Desk"}}, {2026y / 3 / 3, {4, "Desk"}}};
  const Period period = custom_period(2026y / 3 / 2, 2026y / 3 / 4);
  const ExpectedHours expected(Contract{.hours = {8, ContractUnit::day}}, 2026y / 3 / 2,
                               2026y / 3 / 4, {}, 2026y / 3 / 31);
  const Table by_day = expected_days_table(days, period, expected);
  ASSERT_EQ(by_day.columns.size(), 5u);
  EXPECT_EQ(by_day.columns[2].header, "Expected");
  EXPECT_EQ(by_day.columns[3].header, "Balance");
  // 4 March has no entry, yet it gets a row because hours are expected on it; its details are
  // empty.
  const std::vector<std::vector<std::string>> day_rows = {
      {"2026-03-04", "0.00", "8.00", "-8.00", ""},
      {"2026-03-03", "4.00", "8.00", "-4.00", "Desk"},
      {"2026-03-02", "9.50", "8.00", "+1.50", "Desk"}};
  EXPECT_EQ(by_day.rows, day_rows);
  const Table by_week =
      grouped_table(days, Grouping::week, period, RowOrder::newest_first, &expected);
  const std::vector<std::vector<std::string>> week_rows = {
      {"2026-W10", "2026-03-02", "2026-03-04", "13.50", "24.00", "-10.50", "2"}};
  EXPECT_EQ(by_week.rows, week_rows);
  // Expected hours and balance go in before the count of days, which moves from index 4 to index
  // 6.
  EXPECT_EQ(by_week.columns[6].header, "Days");

  const auto lines = statistics_lines(days, period, &expected);
  // The contract adds two lines after the usual five: the expected hours, then the balance.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(plain_line(lines[5]), expected_hours("24.00"));
  EXPECT_EQ(plain_line(lines[6]), balance("-10.50"));
  EXPECT_EQ(lines[6][1].style, Style::bold_red);
  // At 4 hours a day the same work is measured against 12 hours, so 13.50 - 12 = +1.50 turns the
  // balance from red to green.
  const ExpectedHours less(Contract{.hours = {4, ContractUnit::day}}, 2026y / 3 / 2, 2026y / 3 / 4,
                           {}, 2026y / 3 / 31);
  const auto over = statistics_lines(days, period, &less);
  EXPECT_EQ(plain_line(over[6]), balance("+1.50"));
  EXPECT_EQ(over[6][1].style, Style::bold_green);
  // Without a contract, the statistics as they were.
  EXPECT_EQ(statistics_lines(days, period).size(), 5u);
}

}  // namespace
}  // namespace korvani
