#pragma once
// Worked days summed per day, ISO week or month, for the scriptable report.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/expected_hours.h"
#include "report/period.h"
#include "report/work_days.h"

namespace korvani {

enum class Grouping { day, week, month };

// The order rows run in: newest first (the menu's) or oldest first (a spreadsheet's).
enum class RowOrder { newest_first, oldest_first };

// "day", "week" or "month".
std::string_view grouping_name(Grouping by);

// The title of hours grouped `by`: "Worked Hours by Day", "by Week", "by Month".
std::string_view grouped_hours_title(Grouping by);

// One line of a report: a day, or a week or month with its worked days counted.
struct ReportRow {
  std::string label;    // "2026-02-14", "2026-W07" or "2026-02"
  double hours = 0;     // unrounded sum
  int days = 0;         // worked days in the group (1 for a day worked)
  std::string details;  // the day's description; empty for a group
  // The first and last dates the group covers inside the period (date text): a week or month
  // that the period cuts short shows it. The day itself for a day.
  std::string from;
  std::string to;
  std::optional<double> expected{};  // the hours the contract expects, with --expect
};

// "2026-W07": the ISO week-year and week (weeks start on Monday; week 1 holds 4 January),
// so 2027-01-01 is "2026-W53".
std::string iso_week_label(std::chrono::year_month_day date);
// "2026-02".
std::string month_label(std::chrono::year_month_day date);

// The rows of `days` grouped `by`, in `order`. By day: the worked days alone. By week or month:
// every group `period`'s dates touch, those without work as 0 hours and 0 days, each bounded by
// the period's dates; days outside them are not counted. Linear in the days and the groups.
// With `expected`, each row carries the hours expected over its dates, and by day the days
// that expected hours but saw no work are rows too, at 0 hours and without details (then also
// linear in the period's days).
std::vector<ReportRow> report_rows(const WorkDays& days, Grouping by, const Period& period,
                                   RowOrder order = RowOrder::newest_first,
                                   const ExpectedHours* expected = nullptr);

// The sum of the days' unrounded hours, added from the earliest day on.
double total_hours(const WorkDays& days);

}  // namespace korvani
