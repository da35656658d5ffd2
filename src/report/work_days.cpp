/*
 * Each function makes its own pass over the same rows and picks out one status, so a row that is
 * not_worked reaches none of the results.
 */
#include "report/work_days.h"

namespace korvani {

WorkDays build_work_days(const ShiftReadings& readings) {
  WorkDays days;
  for (const ShiftReading& reading : readings.rows) {
    if (reading.status != ShiftStatus::worked) continue;
    // A worked row with 0 hours, such as a bare check-in, still creates its day.
    auto [entry, added] = days.try_emplace(reading.date);
    if (added) entry->second.text = reading.text.is_null() ? Json("Worked") : reading.text;
    entry->second.hours += reading.hours;
  }
  return days;
}

AbsenceDays absence_days(const ShiftReadings& readings) {
  AbsenceDays days;
  for (const ShiftReading& reading : readings.rows) {
    // The set merges repeats: two absence records on one date leave one day.
    if (reading.status == ShiftStatus::absent) days.insert(reading.date);
  }
  return days;
}

PlannedShifts planned_shifts(const ShiftReadings& readings) {
  PlannedShifts planned;
  for (const ShiftReading& reading : readings.rows) {
    if (reading.status != ShiftStatus::planned) continue;
    ++planned.shifts;
    planned.hours += reading.hours;
  }
  return planned;
}

}  // namespace korvani
