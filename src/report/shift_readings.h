#pragma once
// The one reading of a period's shift records that the report, the shift list and the calendar
// all consume: each record once, typed, with its status around now.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/service_date.h"
#include "util/json.h"

namespace korvani {

enum class ShiftStatus {
  worked,      // the report's rules count it, and it has begun
  planned,     // the report's rules would count it, but it begins after now
  absent,      // "IsAbsent" is filled
  not_worked,  // none of the marks of work
};

// "worked", "planned", "absent" or "not worked".
std::string_view status_name(ShiftStatus status);

struct ShiftReading {
  std::chrono::year_month_day date;    // the day the report files the record under
  std::optional<ServiceDate> start{};  // "StartTime", when it reads
  std::optional<ServiceDate> end{};    // "EndTime", when it reads
  double hours = 0;  // what it adds to the report once begun: 0 when absent or not worked
  ShiftStatus status = ShiftStatus::not_worked;
  Json text{};                    // the record's own text (record_text); null when it has none
  std::optional<std::string> id;  // "ShiftId", a number or text, as text
  // The member the date was read from ("Date", "StartTime" or "CheckInTime"), as it reads.
  std::optional<ServiceDate> dated{};
};

struct ShiftReadings {
  std::vector<ShiftReading> rows;  // in the order the records came
  std::size_t undated = 0;         // left out: a date member filled but not readable
  // Records listed whose hours read negative (a member, or an end before the start) and were
  // read as none.
  std::size_t negative = 0;
};

// The records among `records` dated within the inclusive bounds, each once (records equal as
// JSON values are one shift), read by the report's rules (read_record) within one hours
// budget. A record the rules count has begun when its start, else its day's first moment, is
// not after `now`: worked; otherwise planned. Linear in the number of records.
ShiftReadings read_shifts(const std::vector<Json>& records, std::chrono::year_month_day first,
                          std::chrono::year_month_day last, Instant now);

// The text a row shows: the record's own, else its status by name ("Worked", "Planned",
// "Absent", "Not worked").
std::string shown_text(const ShiftReading& reading);

// A description as text: a JSON string as it is, anything else as compact JSON.
std::string day_text(const Json& text);

}  // namespace korvani
