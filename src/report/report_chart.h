#pragma once
// The report as a bar chart for reading: one bar per row, scaled to the width it is given,
// drawn in eighth blocks or in '#'. Pure: rows, width and abilities in, styled lines out.

#include <optional>
#include <string>
#include <vector>

#include "report/cell_form.h"
#include "report/coverage.h"
#include "report/expected_hours.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/work_days.h"
#include "terminal/style.h"

namespace korvani {

// One bar of the chart.
struct ChartRow {
  std::string label;  // "Mon 2026-12-21", "2026-W07" or "2026-02"
  double hours = 0;
  std::optional<double> expected;  // the hours the row was to have, marked on its bar
};

struct ChartLayout {
  int width = 80;       // the columns a line may take
  bool unicode = true;  // eighth blocks and a "│" mark; else '#' and '|'
  HoursFormat hours = HoursFormat::decimal;
};

// The narrowest a bar's room gets, however narrow the width: below it bars tell little apart.
inline constexpr int kMinBarRoom = 10;

// One line per row: its label (cyan), its bar (green), and its hours right-aligned at the end.
// The largest of the rows' hours and expected hours fills the room the labels and figures leave
// in `layout.width` (kMinBarRoom at least); every bar is rounded to the nearest eighth of a cell
// (whole cells in '#'). An expected value is a yellow mark in the cell where a bar of that many
// hours would end. Negative hours draw no bar.
std::vector<std::vector<Span>> render_chart(const std::vector<ChartRow>& rows,
                                            const ChartLayout& layout);

// The rows of report_rows as the chart's, in `order`: a day's label with its weekday, and with
// `expected` each row's expected hours (by day the work days without work too).
std::vector<ChartRow> chart_rows(const WorkDays& days, Grouping by, const Period& period,
                                 RowOrder order = RowOrder::newest_first,
                                 const ExpectedHours* expected = nullptr);

// A title ("Worked Hours by Day", "by Week", "by Month"), the bars of chart_rows, then the
// report_statistics the table ends with (with `expected`, the contract's hours marked and
// counted).
std::vector<std::vector<Span>> chart_report(const WorkDays& days, Grouping by, const Period& period,
                                            const ReportCoverage& coverage,
                                            const PlannedShifts& planned, const ChartLayout& layout,
                                            RowOrder order = RowOrder::newest_first,
                                            const ExpectedHours* expected = nullptr);

}  // namespace korvani
