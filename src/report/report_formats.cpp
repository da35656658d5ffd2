/*
 * Turns worked days into CSV or JSON text for programs. Both reports walk the same report_rows and
 * take their figures from two_decimals, CSV as text and JSON through rounded_hours, so the two
 * formats agree. The JSON parts for the period and the failed chunks are functions of their own,
 * which json_report puts together with the totals.
 */
#include "report/report_formats.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "util/json.h"
#include "util/text.h"

namespace korvani {
namespace {

// The first column's name: "date", "week" or "month".
std::string label_column(Grouping by) {
  return by == Grouping::day ? "date" : std::string(grouping_name(by));
}

// Keys depend on the grouping: a day carries its details, a week or month its bounds and its count
// of days. Without expected hours the two contract keys are left out, not set to null.
Json json_row(const ReportRow& row, Grouping by) {
  Json out = Json::object();
  out[label_column(by)] = row.label;
  if (by != Grouping::day) {
    out["from"] = row.from;
    out["to"] = row.to;
  }
  out["hours"] = rounded_hours(row.hours);
  if (row.expected) {
    out["expected_hours"] = rounded_hours(*row.expected);
    out["balance"] = balance(row.hours, *row.expected);
  }
  if (by == Grouping::day) {
    out["details"] = row.details;
  } else {
    out["days"] = row.days;
  }
  return out;
}

}  // namespace

// Prints the figure and reads it back, so the number is the double nearest to the printed text and
// the rounding is that of two_decimals, not a second rule.
double rounded_hours(double hours) {
  const std::string text = two_decimals(hours);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Json period_json(const Period& period, std::string_view zone) {
  return {{"start", date_text(period.start)},
          {"end", date_text(period.end)},
          {"zone", std::string(zone)}};
}

// Starts as an array so that no failures give [] and not null. "date" and "to" are both the
// chunk's date, its last day.
Json failed_chunks_json(const ReportCoverage& coverage) {
  Json failed = Json::array();
  for (const FailedChunk& chunk : coverage.failed) {
    Json entry = Json::object();
    entry["date"] = chunk.date;
    entry["reason"] = chunk.reason;
    entry["from"] = chunk.first_day;
    entry["to"] = chunk.date;
    failed.push_back(std::move(entry));
  }
  return failed;
}

std::string csv_field(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    // A quote inside is written twice: say "hi" becomes "say ""hi""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted += '"';
}

std::string csv_text_field(std::string_view text) {
  // A spreadsheet shows a cell starting with "'" as the text after it.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    // The apostrophe goes on before the quoting, so that it ends up inside the quotes: -5, late
    // becomes "'-5, late".
    std::string quoted(1, '\'');
    quoted += text;  // appended: g++ 12 at -O3 flags "'" + text with a false -Wrestrict
    return csv_field(quoted);
  }
  return csv_field(text);
}

std::string csv_report(const WorkDays& days, Grouping by, const Period& period, RowOrder order,
                       const ExpectedHours* expected) {
  const bool daily = by == Grouping::day;
  std::string out = label_column(by) + (daily ? ",hours,details" : ",from,to,hours,days");
  // The header follows `expected` but the cells below follow row.expected, so report_rows must
  // fill it in each row when `expected` is given, or lines come out two columns short.
  out += expected != nullptr ? ",expected,balance\n" : "\n";
  for (const ReportRow& row : report_rows(days, by, period, order, expected)) {
    out += csv_field(row.label) + ",";
    if (!daily) out += row.from + "," + row.to + ",";
    out += two_decimals(row.hours) + ",";
    out += daily ? csv_text_field(row.details) : std::to_string(row.days);
    if (row.expected) {
      out +=
          "," + two_decimals(*row.expected) + "," + balance_text(balance(row.hours, *row.expected));
    }
    out += "\n";
  }
  return out;
}

std::string json_report(const WorkDays& days, Grouping by, const Period& period,
                        const ReportCoverage& coverage, const PlannedShifts& planned,
                        std::string_view zone, RowOrder order, const ExpectedHours* expected) {
  Json rows = Json::array();
  for (const ReportRow& row : report_rows(days, by, period, order, expected)) {
    rows.push_back(json_row(row, by));
  }
  Json report = Json::object();
  report["period"] = period_json(period, zone);
  report["by"] = std::string(grouping_name(by));
  report["complete"] = coverage.complete();
  report["failed"] = failed_chunks_json(coverage);
  report["undated"] = coverage.undated;
  report["negative_hours"] = coverage.negative;
  report["rows"] = std::move(rows);
  report["days_worked"] = days.size();
  // Taken from the days, not added up from the rounded rows, so three rows of 2.33 may stand
  // beside a total of 7.00.
  report["total_hours"] = rounded_hours(total_hours(days));
  if (expected != nullptr) {
    report["expected_hours"] = rounded_hours(expected->total());
    report["balance"] = balance(total_hours(days), expected->total());
  }
  report["planned_hours"] = rounded_hours(planned.hours);
  report["planned_shifts"] = planned.shifts;
  // The default handler throws on text that is not UTF-8, which would lose the whole report over
  // one description.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace korvani
