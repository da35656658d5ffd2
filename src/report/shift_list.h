#pragma once
// The shift records of a period one by one, as the report's rules read each: the records
// behind the report's numbers, and the schedule ahead.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "client/service_date.h"
#include "util/json.h"

namespace korvani {

enum class ShiftStatus {
  worked,      // the report counts it, and it started before now
  planned,     // the report's rules would count it, but it starts after now
  absent,      // "IsAbsent" is filled
  not_worked,  // none of the marks of work
};

// "worked", "planned", "absent" or "not worked".
std::string_view status_name(ShiftStatus status);

struct ShiftRow {
  std::string date;                    // YYYY-MM-DD: the day the report files the record under
  std::optional<ServiceDate> start{};  // "StartTime", when it reads
  std::optional<ServiceDate> end{};    // "EndTime", when it reads
  double hours = 0;                    // what the record adds to the report's hours
  ShiftStatus status = ShiftStatus::not_worked;
  std::string details;  // the report's description of the record
};

struct ShiftList {
  std::vector<ShiftRow> rows;  // oldest first
  std::size_t undated = 0;     // records left out because their date does not read
};

// The records among `records` dated within the inclusive bounds, one row each after the
// report's duplicate check, ordered by day and then by start (records without a start first,
// records that tie in the order they came). `now` is the moment that tells worked from
// planned.
ShiftList list_shifts(const std::vector<Json>& records, std::chrono::year_month_day first,
                      std::chrono::year_month_day last,
                      std::chrono::sys_time<std::chrono::microseconds> now);

}  // namespace korvani
