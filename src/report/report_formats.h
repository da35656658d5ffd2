#pragma once
// The report's formats for programs: CSV and JSON. Pure: worked days in, text out.

#include <string>
#include <string_view>

#include "report/coverage.h"
#include "report/expected_hours.h"
#include "report/grouping.h"
#include "report/period.h"
#include "util/json.h"

namespace korvani {

// The table is for reading (report_table.h); CSV and JSON are for programs.
enum class ReportFormat { table, csv, json };

// The two-decimal figure the table shows, as a number: 7.125 becomes 7.12, not 7.125.
double rounded_hours(double hours);

// The period as JSON: {"start", "end", "zone"}, `zone` naming the time zone the dates were
// read in.
Json period_json(const Period& period, std::string_view zone);

// The chunks that delivered nothing, as JSON: [{"date", "reason", "from", "to"}], with the
// days that may be missing for each.
Json failed_chunks_json(const ReportCoverage& coverage);

// `field` as one RFC 4180 field: quoted (inner quotes doubled) when it holds a comma,
// a quote, CR or LF; otherwise as it is.
std::string csv_field(std::string_view field);

// `text` from the service as a CSV field that a spreadsheet takes as text: with a leading "'"
// when it begins with "=", "+", "-", "@", a tab or CR (which would start a formula), then as
// csv_field.
std::string csv_text_field(std::string_view text);

// Header "date,hours,details" (or "week,from,to,hours,days" / "month,from,to,hours,days", the
// dates a group covers within `period`) and one line per row of report_rows in `order`, hours
// with two decimals, details as csv_text_field, lines ending in LF. No statistics. With
// `expected`, two columns more at the end, "expected,balance" (balance_text).
std::string csv_report(const WorkDays& days, Grouping by, const Period& period,
                       RowOrder order = RowOrder::newest_first,
                       const ExpectedHours* expected = nullptr);

// One pretty-printed object ending in a newline: {"period": {"start", "end", "zone"}, "by",
// "complete", "failed": [{"date", "reason", "from", "to"}], "undated", "negative_hours",
// "rows": [...], "days_worked", "total_hours", "planned_hours", "planned_shifts"}, the last two
// the shifts left out for beginning after now. `zone` names the time zone the dates were read in;
// "failed" lists the chunks that delivered nothing, with the days that may be missing for each.
// "rows" are report_rows in `order`. Hours are numbers rounded to the table's two decimals; a
// row is {"date", "hours", "details"} or {"week"|"month", "from", "to", "hours", "days"}; texts
// are exact. Text that is not UTF-8 gets U+FFFD. With `expected`, each row and the whole add
// "expected_hours" and "balance" (numbers, as rounded as the hours) after their hours.
std::string json_report(const WorkDays& days, Grouping by, const Period& period,
                        const ReportCoverage& coverage, const PlannedShifts& planned,
                        std::string_view zone, RowOrder order = RowOrder::newest_first,
                        const ExpectedHours* expected = nullptr);

}  // namespace korvani
