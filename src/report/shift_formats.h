#pragma once
// The shift list's formats: a table for reading; CSV and JSON for programs (iCalendar for
// calendar programs is shift_calendar.h). Pure: rows in, text out.

#include <string>
#include <string_view>
#include <vector>

#include "report/coverage.h"
#include "report/period.h"
#include "report/shift_readings.h"
#include "report/shift_totals.h"
#include "terminal/style.h"
#include "terminal/table.h"

namespace korvani {

enum class ShiftsFormat { table, csv, json, ics };

// "HH:MM" of `time` on the local clock (local_wall), "YYYY-MM-DD HH:MM" when that falls on
// another day than `day`, the row's; "" for none.
std::string clock_text(const std::optional<ServiceDate>& time, std::chrono::year_month_day day);

// The table "Shifts in Period" (date, start, end, hours, status, details) of `rows` drawn
// within `layout`, then "Shift Statistics:" with the period, the hours worked and planned and
// the days absent by kind from `totals` ("Days Absent: 3 (Vacation 2, Sick leave 1)"), and
// last the incomplete_line when `coverage` has a gap.
std::vector<std::vector<Span>> shifts_table(const std::vector<ShiftReading>& rows,
                                            const ShiftTotals& totals, const Period& period,
                                            const ReportCoverage& coverage,
                                            const TableLayout& layout);

// Header "date,start,end,hours,status,details" and a line per row, hours with two decimals,
// details (shown_text) as csv_text_field, lines ending in LF.
std::string shifts_csv(const std::vector<ShiftReading>& rows);

// One pretty-printed object ending in a newline: {"period": {"start", "end", "zone"},
// "complete", "failed", "undated", "negative_hours", "rows": [...], "days_absent",
// "absent_days": {kind: days, ...}}, the first five as the report's JSON has them; a row holds
// the CSV's members, hours a number rounded to two decimals, start and end null for none; the
// last two from `totals`, the kinds most days first. Text that is not UTF-8 gets U+FFFD.
std::string shifts_json(const std::vector<ShiftReading>& rows, const ShiftTotals& totals,
                        const Period& period, const ReportCoverage& coverage,
                        std::string_view zone);

}  // namespace korvani
