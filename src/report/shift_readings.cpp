/*
 * Turns JSON shift records into typed rows with a status. Each record goes through read_record, is
 * dropped when it has no date or lies outside the period, passes the duplicate check, and is then
 * either counted as undated or made a row. The status is set last, since it weighs the row's start
 * against `now`. The hours budget and the seen records last for one call and carry over from
 * record to record.
 */
#include "report/shift_readings.h"

#include <utility>

#include "report/shift_record.h"

namespace korvani {
namespace {

using namespace std::chrono;

std::optional<ServiceDate> time_member(const Json& record, std::string_view key) {
  const Json* member = filled_member(record, key);
  return member != nullptr ? parse_korvani_date(*member) : std::nullopt;
}

// When the record begins: its start time, else the first moment of its day.
Instant begins(const std::optional<ServiceDate>& start, const ServiceDate& date) {
  if (start) return service_instant(*start);
  // Midnight is taken with the date's own offset. A worked record dated today without a start thus
  // counts as worked, not planned, from that midnight on.
  return service_instant(ServiceDate{local_days{date.date()}, date.offset, std::nullopt});
}

ShiftStatus status_of(const RecordReading& reading, const std::optional<ServiceDate>& start,
                      Instant now) {
  switch (reading.kind) {
    case RecordReading::Kind::absent:
      return ShiftStatus::absent;
    case RecordReading::Kind::worked:
      // A shift that begins exactly at `now` is already worked. Absences and records not worked
      // never become planned, however far ahead they lie.
      return begins(start, *reading.date) > now ? ShiftStatus::planned : ShiftStatus::worked;
    default:
      return ShiftStatus::not_worked;
  }
}

// "ShiftId" as text: a number as written, a text as it is; none when not filled or neither.
std::optional<std::string> shift_id(const Json& record) {
  const Json* id = filled_member(record, "ShiftId");
  if (id == nullptr) return std::nullopt;
  if (id->is_string()) return id->get<std::string>();
  if (id->is_number()) return id->dump();
  return std::nullopt;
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

ShiftReadings read_shifts(const std::vector<Json>& records, year_month_day first,
                          year_month_day last, Instant now) {
  ShiftReadings readings;
  HoursBudget budget;
  SeenRecords seen;
  for (const Json& record : records) {
    const RecordReading reading = read_record(record, first, last, budget.room());
    using Kind = RecordReading::Kind;
    if (reading.kind == Kind::no_date || reading.kind == Kind::outside) continue;
    // A shift that two calls both returned is read once, and left out once.
    if (!seen.first_time(record)) continue;
    if (reading.kind == Kind::undated) {
      ++readings.undated;
      continue;
    }
    // Comes after the duplicate check, so a record returned twice takes from the budget once;
    // absences and rows not worked pass through here too.
    budget.take(reading.hours);
    if (reading.negative && reading.kind == Kind::worked) ++readings.negative;
    const Json* text = record_text(record);
    ShiftReading row{.date = reading.date->date(),
                     .start = time_member(record, "StartTime"),
                     .end = time_member(record, "EndTime"),
                     .hours = reading.hours,
                     .status = ShiftStatus::not_worked,
                     .text = text != nullptr ? *text : Json(),
                     .id = shift_id(record),
                     .dated = reading.date};
    row.status = status_of(reading, row.start, now);
    readings.rows.push_back(std::move(row));
  }
  return readings;
}

std::string shown_text(const ShiftReading& reading) {
  if (!reading.text.is_null()) return day_text(reading.text);
  std::string name(status_name(reading.status));
  // Shifts a lowercase ASCII letter to uppercase, 'p' to 'P' for "Planned". It relies on
  // status_name starting each name with such a letter.
  name.front() = static_cast<char>(name.front() - 'a' + 'A');
  return name;
}

std::string day_text(const Json& text) {
  if (text.is_string()) return text.get<std::string>();
  return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace korvani
