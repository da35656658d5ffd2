#pragma once
// The shift list's formats: a table for reading; CSV and JSON for programs (iCalendar for
// calendar programs is shift_calendar.h). Pure: rows in, text out.

#include <string>
#include <string_view>
#include <vector>

#include "report/coverage.h"
#include "report/period.h"
#include "report/shift_list.h"
#include "terminal/style.h"
#include "terminal/table.h"

namespace korvani {

enum class ShiftsFormat { table, csv, json, ics };

// "HH:MM" of `time` on the local clock (local_wall); "" for none.
std::string clock_text(const std::optional<ServiceDate>& time);

// The table "Shifts in Period" (date, start, end, hours, status, details) drawn within
// `layout`, then "Shift Statistics:" with the period and the hours worked and planned, and
// last the incomplete_line when `coverage` has a gap.
std::vector<std::vector<Span>> shifts_table(const std::vector<ShiftRow>& rows, const Period& period,
                                            const ReportCoverage& coverage,
                                            const TableLayout& layout);

// Header "date,start,end,hours,status,details" and a line per row, hours with two decimals,
// details as csv_text_field, lines ending in LF.
std::string shifts_csv(const std::vector<ShiftRow>& rows);

// One pretty-printed object ending in a newline: {"period": {"start", "end", "zone"},
// "complete", "failed", "undated", "rows": [...]}, the first four as the report's JSON has
// them; a row holds the CSV's members, hours a number rounded to two decimals, start and end
// null for none. Text that is not UTF-8 gets U+FFFD.
std::string shifts_json(const std::vector<ShiftRow>& rows, const Period& period,
                        const ReportCoverage& coverage, std::string_view zone);

}  // namespace korvani
