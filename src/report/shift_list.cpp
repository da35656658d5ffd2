#include "report/shift_list.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

#include "report/shift_record.h"
#include "report/work_days.h"

namespace korvani {
namespace {

using namespace std::chrono;
using Instant = sys_time<microseconds>;

std::optional<ServiceDate> time_member(const Json& record, std::string_view key) {
  const Json* member = filled_member(record, key);
  return member != nullptr ? parse_korvani_date(*member) : std::nullopt;
}

// When the record begins: its start time, else the first moment of its day.
Instant begins(const std::optional<ServiceDate>& start, const ServiceDate& date) {
  if (start) return service_instant(*start);
  return service_instant(ServiceDate{local_days{date.date()}, date.offset, std::nullopt});
}

ShiftStatus status_of(const RecordReading& reading, const std::optional<ServiceDate>& start,
                      Instant now) {
  switch (reading.kind) {
    case RecordReading::Kind::absent:
      return ShiftStatus::absent;
    case RecordReading::Kind::worked:
      return begins(start, *reading.date) > now ? ShiftStatus::planned : ShiftStatus::worked;
    default:
      return ShiftStatus::not_worked;
  }
}

// The report's description; a record it does not count is not called "Worked" for want of
// a text.
std::string details(const Json& record, const RecordReading& reading) {
  if (reading.kind == RecordReading::Kind::worked) return day_text(record_description(record));
  const Json* text = record_text(record);
  return text != nullptr ? day_text(*text) : std::string();
}

// When a row's time reads, the moment; else none, which comes first.
std::optional<Instant> moment_of(const std::optional<ServiceDate>& time) {
  return time ? std::optional(service_instant(*time)) : std::nullopt;
}

// What orders a row: day, then start (a record without one first in its day), then end and
// details, so that records of one start come in an order of their own, not the service's;
// last the order they came in.
struct RowKey {
  const ShiftRow* row;
  std::optional<Instant> start;
  std::optional<Instant> end;
  std::size_t arrival;

  bool operator<(const RowKey& other) const {
    return std::tie(row->date, start, end, row->details, arrival) <
           std::tie(other.row->date, other.start, other.end, other.row->details, other.arrival);
  }
};

// `rows` in the order of their keys, each moment read once.
std::vector<ShiftRow> in_order(std::vector<ShiftRow> rows) {
  std::vector<RowKey> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    keys.push_back({&rows[i], moment_of(rows[i].start), moment_of(rows[i].end), i});
  }
  std::sort(keys.begin(), keys.end());
  std::vector<ShiftRow> sorted;
  sorted.reserve(rows.size());
  for (const RowKey& key : keys) sorted.push_back(std::move(rows[key.arrival]));
  return sorted;
}

}  // namespace

std::string_view status_name(ShiftStatus status) {
  switch (status) {
    case ShiftStatus::worked:
      return "worked";
    case ShiftStatus::planned:
      return "planned";
    case ShiftStatus::absent:
      return "absent";
    case ShiftStatus::not_worked:
      break;
  }
  return "not worked";
}

ShiftList list_shifts(const std::vector<Json>& records, year_month_day first, year_month_day last,
                      Instant now) {
  ShiftList list;
  HoursBudget budget;
  SeenRecords seen;
  for (const Json& record : records) {
    const RecordReading reading = read_record(record, first, last, budget.room());
    if (reading.kind == RecordReading::Kind::no_date ||
        reading.kind == RecordReading::Kind::outside) {
      continue;
    }
    const bool undated = reading.kind == RecordReading::Kind::undated;
    if (!seen.first_time(record)) continue;
    if (undated) {
      ++list.undated;
      continue;
    }
    budget.take(reading.hours);
    ShiftRow row{.date = reading.date->text(),
                 .start = time_member(record, "StartTime"),
                 .end = time_member(record, "EndTime"),
                 .hours = reading.hours,
                 .status = ShiftStatus::not_worked,
                 .details = details(record, reading)};
    row.status = status_of(reading, row.start, now);
    list.rows.push_back(std::move(row));
  }
  list.rows = in_order(std::move(list.rows));
  return list;
}

}  // namespace korvani
