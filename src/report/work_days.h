#pragma once
// Turning the readings of shift records into worked days with their hours and descriptions.

#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "report/shift_readings.h"
#include "util/json.h"

namespace korvani {

struct DayEntry {
  double hours = 0;
  Json text;  // the first counted record's description, or "Worked"
};

// Keyed by date, so iteration runs from the earliest day.
using WorkDays = std::map<std::chrono::year_month_day, DayEntry>;

// The worked days of `readings`: the records worked (counted and begun), each adding its hours
// to its day, the day described by its first such record's text, else "Worked". Planned shifts
// are not work done. Linear in the number of readings.
WorkDays build_work_days(const ShiftReadings& readings);

// The days that hold an absence record, whether or not they were worked too.
using AbsenceDays = std::set<std::chrono::year_month_day>;
AbsenceDays absence_days(const ShiftReadings& readings);

// The shifts the report's rules would count but that begin after now, left out of the report.
struct PlannedShifts {
  std::size_t shifts = 0;
  double hours = 0;
};
PlannedShifts planned_shifts(const ShiftReadings& readings);

}  // namespace korvani
