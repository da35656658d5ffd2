/*
 * Builds the report's tables and the lines under them. table_report picks one of three tables by
 * grouping and expected hours, renders it to the layout and appends report_statistics, which joins
 * the totals, the note on gaps and the planned shifts. In each table the cells of a row are pushed
 * in the order of its columns, so a change to one must be made to the other.
 */
#include "report/report_table.h"

#include <fmt/format.h>

#include <algorithm>

#include "util/text.h"

namespace korvani {

// One row per worked day. The rows are built in the order of `days` and turned around at the end
// for newest_first, so `days` has to run from oldest to newest.
Table worked_days_table(const WorkDays& days, RowOrder order, const CellForm& form) {
  Table table{.title = "Worked Days in Period",
              .header_style = Style::bold_magenta,
              .columns = {{"Date", Style::cyan, Align::left},
                          {"Hours", Style::plain, Align::right},
                          {"Details", Style::dim, Align::left}},
              .rows = {}};
  table.rows.reserve(days.size());
  for (const auto& [date, day] : days) {
    // Only what a cell can show: a description may be megabytes.
    table.rows.push_back({date_cell(date, form), hours_text(day.hours, form.hours),
                          day.text.is_string() ? cell_text(day.text.get_ref<const std::string&>())
                                               : cell_text(day_text(day.text))});
  }
  if (order == RowOrder::newest_first) std::reverse(table.rows.begin(), table.rows.end());
  return table;
}

namespace {

// Shared by the daily and the grouped table. They are added in the order in which expected_cells
// returns its two cells, expected hours first.
const Column kExpectedColumn{"Expected", Style::plain, Align::right};
const Column kBalanceColumn{"Balance", Style::plain, Align::right};

// The row's expected hours and balance as two cells.
std::vector<std::string> expected_cells(const ReportRow& row, HoursFormat hours) {
  // row.expected is read without a test, so only rows that have it may come here: grouped_table
  // checks first, and expected_days_table relies on having given report_rows the expected hours.
  return {hours_text(*row.expected, hours), balance_cell(balance(row.hours, *row.expected), hours)};
}

}  // namespace

// Goes through report_rows and not over `days`, because a work day without work has expected hours
// but no entry in `days`. report_rows also applies `order`, so nothing is reversed here.
Table expected_days_table(const WorkDays& days, const Period& period, const ExpectedHours& expected,
                          RowOrder order, const CellForm& form) {
  Table table{.title = "Worked Days in Period",
              .header_style = Style::bold_magenta,
              .columns = {{"Date", Style::cyan, Align::left},
                          {"Hours", Style::plain, Align::right},
                          kExpectedColumn,
                          kBalanceColumn,
                          {"Details", Style::dim, Align::left}},
              .rows = {}};
  for (const ReportRow& row : report_rows(days, Grouping::day, period, order, &expected)) {
    std::vector<std::string> cells{date_cell(row.label, form), hours_text(row.hours, form.hours)};
    for (std::string& cell : expected_cells(row, form.hours)) cells.push_back(std::move(cell));
    cells.push_back(cell_text(row.details));
    table.rows.push_back(std::move(cells));
  }
  return table;
}

// For weeks and months only: any grouping but week gets the heading "Month", and table_report
// sends days to the other two tables.
Table grouped_table(const WorkDays& days, Grouping by, const Period& period, RowOrder order,
                    const ExpectedHours* expected, const CellForm& form) {
  const bool weekly = by == Grouping::week;
  Table table{.title = std::string(grouped_hours_title(by)),
              .header_style = Style::bold_magenta,
              .columns = {{weekly ? "Week" : "Month", Style::cyan, Align::left},
                          {"From", Style::plain, Align::left},
                          {"To", Style::plain, Align::left},
                          {"Hours", Style::plain, Align::right}},
              .rows = {}};
  // Added between "Hours" and "Days", which is why "Days" is not in the list above but pushed
  // last; the cells below follow the same sequence.
  if (expected != nullptr) {
    table.columns.push_back(kExpectedColumn);
    table.columns.push_back(kBalanceColumn);
  }
  table.columns.push_back({"Days", Style::plain, Align::right});
  for (const ReportRow& row : report_rows(days, by, period, order, expected)) {
    std::vector<std::string> cells{row.label, date_cell(row.from, form), date_cell(row.to, form),
                                   hours_text(row.hours, form.hours)};
    if (row.expected) {
      for (std::string& cell : expected_cells(row, form.hours)) cells.push_back(std::move(cell));
    }
    cells.push_back(std::to_string(row.days));
    table.rows.push_back(std::move(cells));
  }
  return table;
}

std::vector<std::vector<Span>> statistics_lines(const WorkDays& days, const Period& period,
                                                const ExpectedHours* expected, HoursFormat hours) {
  const double total = total_hours(days);
  const std::string range = date_text(period.start) + " to " + date_text(period.end);
  // The empty first line sets the statistics apart from the table or chart above them.
  std::vector<std::vector<Span>> lines{
      {},
      {{"Work Statistics:", Style::bold}},
      {{" - Period: "}, {range, Style::cyan}},
      {{" - Days Worked: "}, {std::to_string(days.size()), Style::bold_green}},
      {{" - Total Hours: "}, {hours_text(total, hours), Style::bold_green}}};
  // Without expected hours there is nothing to compare, and the block ends with the total.
  if (expected == nullptr) return lines;
  const double difference = balance(total, expected->total());
  lines.push_back(
      {{" - Expected Hours: "}, {hours_text(expected->total(), hours), Style::bold_green}});
  // Text and colour come from the same `difference`, so they cannot disagree; a balance of exactly
  // zero is green.
  lines.push_back(
      {{" - Balance: "},
       {balance_cell(difference, hours), difference < 0 ? Style::bold_red : Style::bold_green}});
  return lines;
}

namespace {

// "10.00 hours in 2 shifts".
std::string planned_figures(const PlannedShifts& planned, HoursFormat hours) {
  return fmt::format("{} hours in {} shift{}", hours_text(planned.hours, hours), planned.shifts,
                     planned.shifts == 1 ? "" : "s");
}

}  // namespace

// Tests the count and not the hours, so planned shifts that add up to 0 hours are still mentioned.
// With none, the caller gets nullopt and adds no line.
std::optional<std::vector<Span>> planned_line(const PlannedShifts& planned, HoursFormat hours) {
  if (planned.shifts == 0) return std::nullopt;
  return std::vector<Span>{{" - Planned after now: "},
                           {planned_figures(planned, hours) + ", not counted", Style::yellow}};
}

// The same figures as planned_line in a message that stands by itself, hence the program's name in
// front. It takes no format and shows decimal hours.
std::optional<std::vector<Span>> planned_note(const PlannedShifts& planned) {
  if (planned.shifts == 0) return std::nullopt;
  return std::vector<Span>{{"korvani: " + planned_figures(planned, HoursFormat::decimal) +
                                " planned after now were not counted",
                            Style::dim}};
}

// The shared ending of table_report and chart_report, so that both close with the same lines in
// the same order. The notes on gaps and on planned shifts come last, and each is added only when
// its function returns a line.
std::vector<std::vector<Span>> report_statistics(const WorkDays& days, const Period& period,
                                                 const ReportCoverage& coverage,
                                                 const PlannedShifts& planned,
                                                 const ExpectedHours* expected, HoursFormat hours) {
  auto lines = statistics_lines(days, period, expected, hours);
  if (auto gap = incomplete_line(coverage)) lines.push_back(std::move(*gap));
  if (auto ahead = planned_line(planned, hours)) lines.push_back(std::move(*ahead));
  return lines;
}

std::vector<std::vector<Span>> table_report(const WorkDays& days, Grouping by, const Period& period,
                                            const ReportCoverage& coverage,
                                            const PlannedShifts& planned, const TableLayout& layout,
                                            RowOrder order, const ExpectedHours* expected,
                                            const CellForm& form) {
  // By week or month, grouped_table handles both cases, with and without expected hours. By day
  // there are two tables: `expected` is dereferenced only after the test for null, and without it
  // the plain table of worked days is used, which needs no period.
  const Table table = by != Grouping::day ? grouped_table(days, by, period, order, expected, form)
                      : expected != nullptr
                          ? expected_days_table(days, period, *expected, order, form)
                          : worked_days_table(days, order, form);
  auto lines = render_table(table, layout);
  for (auto& line : report_statistics(days, period, coverage, planned, expected, form.hours)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace korvani
