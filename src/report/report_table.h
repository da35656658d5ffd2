#pragma once
// The report as tables for reading: worked days or groups, and the statistics under them.

#include <string>
#include <vector>

#include "report/coverage.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/work_days.h"
#include "terminal/style.h"
#include "terminal/table.h"

namespace korvani {

// The table "Worked Days in Period", latest day first unless `order` says otherwise.
Table worked_days_table(const WorkDays& days, RowOrder order = RowOrder::newest_first);

// The table of weeks or months (report_rows, those without work included): label, the dates it
// covers within `period`, hours, worked days; in `order`.
Table grouped_table(const WorkDays& days, Grouping by, const Period& period,
                    RowOrder order = RowOrder::newest_first);

// The lines after the table: an empty line, "Work Statistics:" and the three figures.
std::vector<std::vector<Span>> statistics_lines(const WorkDays& days, const Period& period);

// The table of days or groups in `order` drawn within `layout`, then the statistics lines, and
// last the incomplete_line when `coverage` has a gap.
std::vector<std::vector<Span>> table_report(const WorkDays& days, Grouping by, const Period& period,
                                            const ReportCoverage& coverage,
                                            const TableLayout& layout,
                                            RowOrder order = RowOrder::newest_first);

}  // namespace korvani
