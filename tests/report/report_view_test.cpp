/*
 * Checks how worked days become the text a reader sees: a table with one row a day, and five lines
 * of statistics. Both take the same WorkDays, keyed by date text and holding hours and a
 * description. Hours are rounded for display alone, so the total can differ from the sum of the
 * figures shown.
 */
#include "report/report_view.h"

#include <gtest/gtest.h>

#include "span_text.h"

namespace korvani {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

TEST(ReportView, TwoDecimalsRoundsTheExactBinaryValueTiesToEven) {
  // 7.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 7.12 and
  // 0.38.
  const std::pair<double, const char*> cases[] = {
      {7.125, "7.12"}, {7.5, "7.50"},     {0.0, "0.00"},
      {0.375, "0.38"}, {2.675, "2.67"},  // 2.67499999... in binary
      {-1.5, "-1.50"}, {8.0 / 3, "2.67"}, {1e6, "1000000.00"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(two_decimals(value), text) << value;
}

TEST(ReportView, RowsRunFromTheLatestDayDown) {
  WorkDays days;
  days["2026-03-02"] = {7.125, "Early"};
  days["2026-03-10"] = {0.0, "Worked"};
  // A description that is a JSON object and not a string is shown as its compact JSON.
  days["2026-02-27"] = {7.5, Json{{"Name", "Desk"}}};
  const Table table = worked_days_table(days);
  EXPECT_EQ(table.title, "Worked Days in Period");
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
}

TEST(ReportView, StatisticsSumTheUnroundedHoursAndNameThePeriod) {
  WorkDays days;
  days["2026-03-01"] = {0.004, "a"};
  days["2026-03-02"] = {0.004, "b"};  // each day shows 0.00, yet together they make 0.01
  const Period period =
      custom_period(year(2026) / month(2) / day(15), year(2026) / month(3) / day(15));
  const auto lines = statistics_lines(days, period);
  // Stops the test on a wrong count, as the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].empty());
  EXPECT_EQ(plain_line(lines[1]), "Work Statistics:");
  EXPECT_EQ(lines[1][0].style, Style::bold);
  EXPECT_EQ(plain_line(lines[2]), " - Period: 2026-02-15 to 2026-03-15");
  EXPECT_EQ(lines[2][1].style, Style::cyan);
  EXPECT_EQ(plain_line(lines[3]), " - Days Worked: 2");
  EXPECT_EQ(lines[3][1].style, Style::bold_green);
  // 0.004 + 0.004 is 0.008, rounded once, after the sum.
  EXPECT_EQ(plain_line(lines[4]), " - Total Hours: 0.01");
  EXPECT_EQ(lines[4][1].style, Style::bold_green);
}

}  // namespace
}  // namespace korvani
