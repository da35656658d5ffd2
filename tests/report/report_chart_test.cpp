// The report's bar chart: drawn on a fixed width in eighth blocks and in '#', held against
// small golden files, and ending with the table's statistics.

#include "report/report_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "report/report_table.h"
#include "support/span_text.h"
#include "terminal/cell_width.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test;

std::string golden(const std::string& name) {
  std::ifstream in(KORVANI_SOURCE_DIR "/tests/report/fixtures/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string joined(const std::vector<std::vector<Span>>& lines) {
  std::string out;
  for (const std::string& line : plain(lines)) out += line + "\n";
  return out;
}

// A week of days: one on its expected hours, one above, one below, one without an expected
// value, and one without hours.
const std::vector<ChartRow> kWeek = {
    {.label = "Mon 2026-12-21", .hours = 8, .expected = 8},
    {.label = "Tue 2026-12-22", .hours = 4.25, .expected = std::nullopt},
    {.label = "Wed 2026-12-23", .hours = 0, .expected = std::nullopt},
    {.label = "Thu 2026-12-24", .hours = 9.5, .expected = 8},
    {.label = "Fri 2026-12-25", .hours = 2.1, .expected = 8},
};

TEST(ReportChart, DrawsEighthBlocksOrHashesOnAFixedWidth) {
  struct Case {
    ChartLayout layout;
    const char* fixture;
  };
  const Case cases[] = {
      {{.width = 40, .unicode = true, .hours = HoursFormat::decimal}, "chart_utf8.txt"},
      {{.width = 40, .unicode = false, .hours = HoursFormat::hm}, "chart_ascii.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto lines = render_chart(kWeek, c.layout);
    EXPECT_EQ(joined(lines), golden(c.fixture));
    for (const std::string& line : plain(lines)) {
      EXPECT_EQ(display_width(line), 40) << line;
    }
  }
}

TEST(ReportChart, LabelsBarsMarksAndFiguresEachHaveTheirStyle) {
  const auto lines = render_chart(kWeek, {.width = 40});
  ASSERT_EQ(lines.size(), kWeek.size());
  const std::vector<Span>& above = lines[3];  // Thu: the mark inside its bar
  EXPECT_EQ(above.front().style, Style::cyan);
  std::vector<Style> styles;
  for (const Span& span : above) {
    if (!span.text.empty() && span.text != " ") styles.push_back(span.style);
  }
  EXPECT_THAT(styles, ::testing::ElementsAre(Style::cyan, Style::green, Style::yellow, Style::green,
                                             Style::plain));
  // No expected value: no mark at all.
  for (const Span& span : lines[1]) EXPECT_NE(span.style, Style::yellow);
}

TEST(ReportChart, TheLargestValueFillsTheRoomAndANarrowWidthKeepsTheLeastRoom) {
  const std::vector<ChartRow> rows = {{.label = "2026-02", .hours = 160, .expected = 168},
                                      {.label = "2026-03", .hours = 84, .expected = std::nullopt}};
  // 7 + 1 + 10 + 1 + 6 columns: the least room, however narrow the width.
  for (int width : {0, 12, 25}) {
    const auto lines = plain(render_chart(rows, {.width = width, .unicode = false}));
    EXPECT_EQ(lines[0], "2026-02 #########| 160.00") << width;
    EXPECT_EQ(lines[1], "2026-03 #####       84.00") << width;
  }
  // The expected 168 hours fill the room; the 160 worked take 19.05 of 20 cells.
  const auto wide = plain(render_chart(rows, {.width = 35, .unicode = true}));
  EXPECT_EQ(wide[0], "2026-02 ███████████████████│ 160.00");
}

TEST(ReportChart, RowsFollowTheGroupingAndTheOrderAndTheStatisticsAreTheTables) {
  WorkDays days;
  days[year(2026) / 3 / 2] = {7.125, "Early"};
  days[year(2026) / 3 / 10] = {7.5, "Late"};
  const Period period = custom_period(year(2026) / 3 / 1, year(2026) / 3 / 15);
  const PlannedShifts planned{.shifts = 1, .hours = 8};
  const ReportCoverage gap{.calls = 2, .failed = {{"2026-03-15", "timeout", "2026-03-01"}}};
  const auto by_day = chart_rows(days, Grouping::day, period, RowOrder::oldest_first);
  ASSERT_EQ(by_day.size(), 2u);
  EXPECT_EQ(by_day[0].label, "Mon 2026-03-02");
  EXPECT_EQ(by_day[1].label, "Tue 2026-03-10");
  EXPECT_EQ(by_day[1].hours, 7.5);
  EXPECT_FALSE(by_day[0].expected);
  const auto by_week = chart_rows(days, Grouping::week, period);
  ASSERT_EQ(by_week.size(), 3u);  // W09 (Sunday 1 March) to W11, newest first
  EXPECT_EQ(by_week[0].label, "2026-W11");
  EXPECT_EQ(by_week[2].hours, 0);

  for (HoursFormat hours : {HoursFormat::decimal, HoursFormat::hm}) {
    const auto chart = plain(
        chart_report(days, Grouping::week, period, gap, planned, {.width = 60, .hours = hours}));
    const auto statistics = plain(report_statistics(days, period, gap, planned, nullptr, hours));
    ASSERT_GT(chart.size(), statistics.size());
    EXPECT_EQ(chart.front(), "Worked Hours by Week");
    EXPECT_EQ(
        std::vector<std::string>(chart.end() - static_cast<long>(statistics.size()), chart.end()),
        statistics);
    EXPECT_EQ(chart.size(), 1 + by_week.size() + statistics.size());
  }
}

// With the contract's hours each bar is marked where they end, a work day without work is a
// row of its own, and the statistics weigh the total against them as the table's do.
TEST(ReportChart, TheContractsHoursMarkEachBarAndCloseTheStatistics) {
  WorkDays days;
  days[year(2026) / 3 / 2] = {10, "Long"};  // Monday
  days[year(2026) / 3 / 4] = {4, "Short"};  // Wednesday; Tuesday has no work
  const Period period = custom_period(year(2026) / 3 / 2, year(2026) / 3 / 4);
  const ExpectedHours expected({.hours = {.hours = 40}}, year(2026) / 3 / 2, year(2026) / 3 / 4, {},
                               year(2026) / 3 / 31);
  const auto rows = chart_rows(days, Grouping::day, period, RowOrder::oldest_first, &expected);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].label, "Tue 2026-03-03");
  EXPECT_EQ(rows[1].hours, 0);
  for (const ChartRow& row : rows) EXPECT_EQ(row.expected, 8.0) << row.label;
  const auto chart = plain(chart_report(days, Grouping::day, period, {}, {},
                                        {.width = 40, .unicode = false, .hours = HoursFormat::hm},
                                        RowOrder::oldest_first, &expected));
  // 40 - 14 - 5 - 2 = 19 cells for 10 hours; 8 hours (15.2 cells) end in the 15th.
  EXPECT_EQ(chart[1], "Mon 2026-03-02 ##############|#### 10:00");
  EXPECT_EQ(chart[2], "Tue 2026-03-03               |      0:00");
  EXPECT_EQ(chart[3], "Wed 2026-03-04 ########      |      4:00");
  EXPECT_EQ(std::vector<std::string>(chart.end() - 2, chart.end()),
            (std::vector<std::string>{" - Expected Hours: 24:00", " - Balance: -10:00"}));
}

}  // namespace
}  // namespace korvani
