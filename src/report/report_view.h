#pragma once
// The worked-days table and the statistics under it.

#include <string>
#include <vector>

#include "report/period.h"
#include "report/work_days.h"
#include "terminal/style.h"
#include "terminal/table.h"

namespace korvani {

// `value` with exactly two decimals, correctly rounded from its binary value, ties to even.
std::string two_decimals(double value);

// The table "Worked Days in Period", latest day first.
Table worked_days_table(const WorkDays& days);

// The lines after the table: an empty line, "Work Statistics:" and the three figures.
std::vector<std::vector<Span>> statistics_lines(const WorkDays& days, const Period& period);

}  // namespace korvani
