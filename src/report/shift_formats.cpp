#include "report/shift_formats.h"

#include <fmt/format.h>

#include <utility>

#include "report/report_formats.h"
#include "util/json.h"
#include "util/text.h"

namespace korvani {
namespace {

struct HoursOf {
  double worked = 0;
  double planned = 0;
};

HoursOf hours_of(const std::vector<ShiftRow>& rows) {
  HoursOf sum;
  for (const ShiftRow& row : rows) {
    if (row.status == ShiftStatus::worked) sum.worked += row.hours;
    if (row.status == ShiftStatus::planned) sum.planned += row.hours;
  }
  return sum;
}

Table rows_table(const std::vector<ShiftRow>& rows) {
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
  for (const ShiftRow& row : rows) {
    // Only what a cell can show: a description may be megabytes.
    table.rows.push_back({row.date, clock_text(row.start), clock_text(row.end),
                          two_decimals(row.hours), std::string(status_name(row.status)),
                          cell_text(row.details)});
  }
  return table;
}

Json clock_json(const std::optional<ServiceDate>& time) {
  return time ? Json(clock_text(time)) : Json(nullptr);
}

}  // namespace

std::string clock_text(const std::optional<ServiceDate>& time) {
  if (!time) return {};
  const LocalDateTime wall = local_wall(*time);
  const auto day = std::chrono::floor<std::chrono::days>(wall);
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::minutes>(wall - day)};
  return fmt::format("{:02}:{:02}", clock.hours().count(), clock.minutes().count());
}

std::vector<std::vector<Span>> shifts_table(const std::vector<ShiftRow>& rows, const Period& period,
                                            const ReportCoverage& coverage,
                                            const TableLayout& layout) {
  auto lines = render_table(rows_table(rows), layout);
  const HoursOf hours = hours_of(rows);
  const std::string range = date_text(period.start) + " to " + date_text(period.end);
  lines.push_back({});
  lines.push_back({{"Shift Statistics:", Style::bold}});
  lines.push_back({{" - Period: "}, {range, Style::cyan}});
  lines.push_back({{" - Hours Worked: "}, {two_decimals(hours.worked), Style::bold_green}});
  lines.push_back({{" - Hours Planned: "}, {two_decimals(hours.planned), Style::bold_green}});
  if (auto gap = incomplete_line(coverage)) lines.push_back(std::move(*gap));
  return lines;
}

std::string shifts_csv(const std::vector<ShiftRow>& rows) {
  std::string out = "date,start,end,hours,status,details\n";
  for (const ShiftRow& row : rows) {
    out += row.date + "," + clock_text(row.start) + "," + clock_text(row.end) + "," +
           two_decimals(row.hours) + "," + std::string(status_name(row.status)) + "," +
           csv_text_field(row.details) + "\n";
  }
  return out;
}

std::string shifts_json(const std::vector<ShiftRow>& rows, const Period& period,
                        const ReportCoverage& coverage, std::string_view zone) {
  Json listed = Json::array();
  for (const ShiftRow& row : rows) {
    listed.push_back({{"date", row.date},
                      {"start", clock_json(row.start)},
                      {"end", clock_json(row.end)},
                      {"hours", rounded_hours(row.hours)},
                      {"status", std::string(status_name(row.status))},
                      {"details", row.details}});
  }
  Json out = Json::object();
  out["period"] = period_json(period, zone);
  out["complete"] = coverage.complete();
  out["failed"] = failed_chunks_json(coverage);
  out["undated"] = coverage.undated;
  out["rows"] = std::move(listed);
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace korvani
