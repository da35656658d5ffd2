#pragma once
// The report as tables for reading: worked days or groups, and the statistics under them.

#include <optional>
#include <string>
#include <vector>

#include "report/coverage.h"
#include "report/expected_hours.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/work_days.h"
#include "terminal/style.h"
#include "terminal/table.h"

namespace korvani {

// The table "Worked Days in Period", latest day first unless `order` says otherwise.
Table worked_days_table(const WorkDays& days, RowOrder order = RowOrder::newest_first);

// The table "Worked Days in Period" with the contract's hours: date, hours, expected, balance
// (balance_text), details; the days that expected hours without work too (report_rows).
Table expected_days_table(const WorkDays& days, const Period& period, const ExpectedHours& expected,
                          RowOrder order = RowOrder::newest_first);

// The table of weeks or months (report_rows, those without work included): label, the dates it
// covers within `period`, hours, worked days; in `order`. With `expected`, the hours expected
// and the balance after the hours.
Table grouped_table(const WorkDays& days, Grouping by, const Period& period,
                    RowOrder order = RowOrder::newest_first,
                    const ExpectedHours* expected = nullptr);

// The lines after the table: an empty line, "Work Statistics:" and the three figures; with
// `expected`, " - Expected Hours: …" and " - Balance: …" (red when below zero) after them.
std::vector<std::vector<Span>> statistics_lines(const WorkDays& days, const Period& period,
                                                const ExpectedHours* expected = nullptr);

// " - Planned after now: 10.00 hours in 2 shifts, not counted", the figures in yellow: the
// statistics line of the shifts a report leaves out. None when there are none.
std::optional<std::vector<Span>> planned_line(const PlannedShifts& planned);

// "korvani: 10.00 hours in 2 shifts planned after now were not counted" in dim: the same said
// beside a report for programs. None when there are none.
std::optional<std::vector<Span>> planned_note(const PlannedShifts& planned);

// The table of days or groups in `order` drawn within `layout`, then the statistics lines, the
// incomplete_line when `coverage` has a gap, and last the planned_line when shifts were left
// out for beginning after now. With `expected`, the tables and statistics with the contract's
// hours.
std::vector<std::vector<Span>> table_report(const WorkDays& days, Grouping by, const Period& period,
                                            const ReportCoverage& coverage,
                                            const PlannedShifts& planned, const TableLayout& layout,
                                            RowOrder order = RowOrder::newest_first,
                                            const ExpectedHours* expected = nullptr);

}  // namespace korvani
