/*
 * Sorts shift rows through keys that remember each row's index, then moves the rows into the
 * sorted order. in_order relies on that oldest-first result and only flips it, so rows that tie
 * are reversed as well.
 */
#include "report/shift_list.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace korvani {
namespace {

// When a row's time reads, the moment; else none, which comes first.
std::optional<Instant> moment_of(const std::optional<ServiceDate>& time) {
  return time ? std::optional(service_instant(*time)) : std::nullopt;
}

// What orders a row, each moment and text read once.
struct RowKey {
  std::chrono::sys_days date;
  std::optional<Instant> start;
  std::optional<Instant> end;
  std::string text;
  // The row's index in the input. It is unique, so no two keys tie, and std::sort, which is not
  // stable, still leaves like rows in the order they came.
  std::size_t arrival;

  bool operator<(const RowKey& other) const {
    return std::tie(date, start, end, text, arrival) <
           std::tie(other.date, other.start, other.end, other.text, other.arrival);
  }
};

}  // namespace

ShiftReadings list_shifts(ShiftReadings readings) {
  std::vector<ShiftReading> rows = std::move(readings.rows);
  std::vector<RowKey> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    keys.push_back({std::chrono::sys_days{rows[i].date}, moment_of(rows[i].start),
                    moment_of(rows[i].end), shown_text(rows[i]), i});
  }
  std::sort(keys.begin(), keys.end());
  readings.rows.clear();
  readings.rows.reserve(rows.size());
  // Each index occurs in one key, so no row is moved from twice.
  for (const RowKey& key : keys) readings.rows.push_back(std::move(rows[key.arrival]));
  return readings;
}

std::vector<ShiftReading> in_order(std::vector<ShiftReading> rows, RowOrder order) {
  if (order == RowOrder::newest_first) std::reverse(rows.begin(), rows.end());
  return rows;
}

}  // namespace korvani
