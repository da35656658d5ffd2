/*
 * Renders shift rows as a drawn table, as CSV or as JSON. All three print the rows in the order
 * received and take times from clock_text and details from shown_text, so a shift reads alike in
 * each. Totals and coverage come in ready-made and nothing is summed here, so the caller has to
 * pass those that belong to the same rows. CSV carries neither of them.
 */
#include "report/shift_formats.h"

#include <fmt/format.h>

#include <utility>

#include "report/report_formats.h"
#include "util/json.h"
#include "util/text.h"

namespace korvani {
namespace {

// " (Vacation 12, Sick leave 2)", or "" without absences; a kind's text as a cell shows it.
std::string kinds_text(const std::vector<AbsentKind>& kinds) {
  if (kinds.empty()) return {};
  std::string out = " (";
  for (const AbsentKind& kind : kinds) {
    // The opening " (" is two characters, so a longer string means a kind is already written and a
    // comma is due.
    if (out.size() > 2) out += ", ";
    out += cell_text(kind.name) + " " + std::to_string(kind.days);
  }
  return out + ")";
}

Table rows_table(const std::vector<ShiftReading>& rows) {
  Table table{.title = "Shifts in Period",
              .header_style = Style::bold_magenta,
              .columns = {{"Date", Style::cyan, Align::left},
                          {"Start", Style::plain, Align::left},
                          {"End", Style::plain, Align::left},
                          {"Hours", Style::plain, Align::right},
                          {"Status", Style::plain, Align::left},
                          {"Details", Style::dim, Align::left}},
              .rows = {}};
  table.rows.reserve(rows.size());
  for (const ShiftReading& row : rows) {
    // Only what a cell can show: a description may be megabytes.
    table.rows.push_back({date_text(row.date), clock_text(row.start, row.date),
                          clock_text(row.end, row.date), two_decimals(row.hours),
                          std::string(status_name(row.status)), cell_text(shown_text(row))});
  }
  return table;
}

// JSON says null where clock_text would give an empty string, so a program can tell a missing time
// without comparing text.
Json clock_json(const std::optional<ServiceDate>& time, std::chrono::year_month_day day) {
  return time ? Json(clock_text(time, day)) : Json(nullptr);
}

}  // namespace

// A night shift dated 2024-05-03 that ends at 06:00 the next morning gets "2024-05-04 06:00" as
// its end, while its start at 22:00 stays "22:00".
std::string clock_text(const std::optional<ServiceDate>& time, std::chrono::year_month_day day) {
  if (!time) return {};
  const LocalDateTime wall = local_wall(*time);
  const auto midnight = std::chrono::floor<std::chrono::days>(wall);
  // The wall time less its own midnight is below 24 hours, so the hours stay within 00 to 23.
  // Seconds are cut, not rounded: 08:59:59 shows as 08:59.
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::minutes>(wall - midnight)};
  std::string text = fmt::format("{:02}:{:02}", clock.hours().count(), clock.minutes().count());
  // The list and the calendar must agree on the day a time falls on.
  if (calendar_date(wall) != day) text = date_text(wall) + " " + text;
  return text;
}

std::vector<std::vector<Span>> shifts_table(const std::vector<ShiftReading>& rows,
                                            const ShiftTotals& totals, const Period& period,
                                            const ReportCoverage& coverage,
                                            const TableLayout& layout) {
  auto lines = render_table(rows_table(rows), layout);
  const std::string range = date_text(period.start) + " to " + date_text(period.end);
  lines.push_back({});
  lines.push_back({{"Shift Statistics:", Style::bold}});
  lines.push_back({{" - Period: "}, {range, Style::cyan}});
  lines.push_back({{" - Hours Worked: "}, {two_decimals(totals.worked), Style::bold_green}});
  lines.push_back({{" - Hours Planned: "}, {two_decimals(totals.planned), Style::bold_green}});
  // The kinds are a span of their own without a style; it is empty when there are none, and the
  // line then ends after the number.
  lines.push_back({{" - Days Absent: "},
                   {std::to_string(totals.absent_days), Style::bold_green},
                   {kinds_text(totals.kinds)}});
  if (auto gap = incomplete_line(coverage)) lines.push_back(std::move(*gap));
  return lines;
}

std::string shifts_csv(const std::vector<ShiftReading>& rows) {
  std::string out = "date,start,end,hours,status,details\n";
  for (const ShiftReading& row : rows) {
    // Only the details need csv_text_field: dates, clock times, hours and status names hold no
    // comma, quote or line break.
    out += date_text(row.date) + "," + clock_text(row.start, row.date) + "," +
           clock_text(row.end, row.date) + "," + two_decimals(row.hours) + "," +
           std::string(status_name(row.status)) + "," + csv_text_field(shown_text(row)) + "\n";
  }
  return out;
}

std::string shifts_json(const std::vector<ShiftReading>& rows, const ShiftTotals& totals,
                        const Period& period, const ReportCoverage& coverage,
                        std::string_view zone) {
  Json listed = Json::array();
  for (const ShiftReading& row : rows) {
    // Hours go out as a number here, not as the two-decimal text of the table and CSV, so 7.5 is
    // not padded to 7.50.
    listed.push_back({{"date", date_text(row.date)},
                      {"start", clock_json(row.start, row.date)},
                      {"end", clock_json(row.end, row.date)},
                      {"hours", rounded_hours(row.hours)},
                      {"status", std::string(status_name(row.status))},
                      {"details", shown_text(row)}});
  }
  Json out = Json::object();
  out["period"] = period_json(period, zone);
  out["complete"] = coverage.complete();
  out["failed"] = failed_chunks_json(coverage);
  out["undated"] = coverage.undated;
  out["negative_hours"] = coverage.negative;
  out["rows"] = std::move(listed);
  out["days_absent"] = totals.absent_days;
  Json kinds = Json::object();
  for (const AbsentKind& kind : totals.kinds) kinds[kind.name] = kind.days;
  out["absent_days"] = std::move(kinds);
  // With its default handler dump throws on text that is not UTF-8, and one bad description would
  // cost the whole list.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace korvani
