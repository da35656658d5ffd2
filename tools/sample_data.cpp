/*
 * Makes up shift records by walking a range of days and letting a hash of each day choose the kind
 * of record, its hours and its labels. Nothing depends on the range itself, so a day gives the
 * same record whichever request covers it, and its ID is its day count since 1970. History and
 * schedule share the hash but build their records differently. A range whose start lies after its
 * end gives an empty list.
 */
#include "sample_data.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "util/calendar.h"

namespace korvani::sample {
namespace {

using namespace std::chrono;

// A small deterministic hash of the day, so every run serves the same year.
std::uint32_t day_hash(sys_days day) {
  // Unsigned arithmetic wraps at 32 bits, which is well defined and wanted here. The shifts fold
  // high bits into the low ones, on which the callers' remainders depend.
  auto x = static_cast<std::uint32_t>(day.time_since_epoch().count()) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  return x ^ (x >> 13);
}

std::string iso(sys_days day, int hour, int minute) {
  return fmt::format("{}T{:02}:{:02}:00", date_text(year_month_day(day)), hour, minute);
}

// The service's millisecond form for `hour` UTC of `day`, with a zone suffix it ignores.
std::string millis(sys_days day, int hour) {
  // Hour 7 of 1970-01-02 is 31 hours after the epoch, giving "/Date(111600000+0100)/".
  const auto ms = duration_cast<milliseconds>((day + hours(hour)).time_since_epoch()).count();
  return fmt::format("/Date({}+0100)/", ms);
}

const char* const kActivities[] = {"Customer calls", "Inventory", "Training", "Deliveries"};
const char* const kDepartments[] = {"Support", "Warehouse", "Logistics"};

Json worked_shift(sys_days day, std::uint32_t h, int id) {
  const int start_hour = 7 + static_cast<int>(h % 3);
  // Each choice takes its remainder from a different shift of the hash, so that start, length and
  // labels vary apart from one another. Lengths are whole quarter hours from 6.0 to 8.0, exact in
  // binary.
  const double length = 6.0 + static_cast<double>((h >> 4) % 9) * 0.25;  // 6 to 8 hours
  const char* activity = kActivities[(h >> 8) % 4];
  const char* department = kDepartments[(h >> 12) % 3];
  switch ((h >> 2) % 4) {
    case 0:
      return {{"ShiftId", id},
              {"Date", millis(day, start_hour)},
              {"ActualShiftHours", length},
              {"ActualShiftText", "Office"},
              {"DepartmentName", department}};
    case 1: {
      // Quarter hours give whole minutes, so the cast loses nothing: a start at 7 with 6.25 hours
      // is 420 + 375 = 795 minutes, or 13:15.
      const int end_minutes = start_hour * 60 + static_cast<int>(length * 60);
      return {{"ShiftId", id},
              {"StartTime", iso(day, start_hour, 0)},
              {"EndTime", iso(day, end_minutes / 60, end_minutes % 60)},
              {"ActivityName", activity}};
    }
    // This form carries two figures for the hours, a fixed 8 and the length nested under
    // ActualShift; they agree only when the length is 8.
    case 2:
      return {{"ShiftId", id},
              {"Date", iso(day, start_hour, 0)},
              {"ActualShiftHours", 8},
              {"ActualShift", {{"Shift", length}}},
              {"DepartmentName", department}};
    default:
      return {{"ShiftId", id},
              {"CheckInTime", millis(day, start_hour)},
              {"CheckInOutShiftHours", length},
              {"ActualShiftText", "Remote"}};
  }
}

Json absence(sys_days day, int id) {
  return {{"ShiftId", id},
          {"Date", iso(day, 0, 0)},
          {"IsAbsent", true},
          {"Hours", 8},
          {"ActivityName", "Vacation"}};
}

Json planned_only(sys_days day, int id) {
  return {{"ShiftId", id}, {"Date", iso(day, 9, 0)}, {"Hours", 0}, {"ActualShiftText", "Planned"}};
}

// A shift of the schedule: its start and end as text on most days, in the millisecond form
// (with its hours) on some; described by its activity, on Tuesdays and Saturdays by its
// department alone.
Json scheduled_shift(sys_days day, std::uint32_t h, int id) {
  // Starts run from 7 to 10 and lengths from 6 to 8 hours, so the latest end is 18:00 and no shift
  // crosses midnight, which iso() would not carry into the next day.
  const int start_hour = 7 + static_cast<int>(h % 4);
  const int length = 6 + static_cast<int>((h >> 4) % 3);
  Json record = {{"ShiftId", id}};
  if ((h >> 6) % 4 == 0) {
    record["StartTime"] = millis(day, start_hour);
    record["EndTime"] = millis(day, start_hour + length);
    record["Hours"] = length;
  } else {
    record["StartTime"] = iso(day, start_hour, 0);
    record["EndTime"] = iso(day, start_hour + length, 0);
  }
  const weekday wd(day);
  if (wd == Tuesday || wd == Saturday) {
    record["DepartmentName"] = kDepartments[(h >> 12) % 3];
  } else {
    record["ActivityName"] = kActivities[(h >> 10) % 4];
  }
  return record;
}

Json day_off(sys_days day, int id) {
  return {
      {"ShiftId", id}, {"Date", iso(day, 0, 0)}, {"IsAbsent", true}, {"ActivityName", "Day off"}};
}

}  // namespace

std::vector<Json> shifts_between(year_month_day from, year_month_day to) {
  std::vector<Json> records;
  for (sys_days day = sys_days(from); day <= sys_days(to); day += days(1)) {
    const std::uint32_t h = day_hash(day);
    const int id = static_cast<int>(day.time_since_epoch().count());
    const weekday wd(day);
    if (wd == Sunday || (wd == Saturday && h % 6 != 0)) continue;
    // The order decides when both tests hold: 323 is 17 * 19 and also 23 * 14 + 1, and gives an
    // absence.
    if (h % 17 == 0) {
      records.push_back(absence(day, id));
    } else if (h % 23 == 1) {
      records.push_back(planned_only(day, id));
    } else {
      records.push_back(worked_shift(day, h, id));
    }
  }
  return records;
}

std::vector<Json> planned_between(year_month_day from, year_month_day to) {
  std::vector<Json> records;
  for (sys_days day = sys_days(from); day <= sys_days(to); day += days(1)) {
    const std::uint32_t h = day_hash(day);
    const int id = static_cast<int>(day.time_since_epoch().count());
    const weekday wd(day);
    // Day 0 was a Thursday, so Fridays are days 1, 8, 15 and so on; divided by 7 they give 0, 1,
    // 2, and the even ones are off. The Fridays between fall through to an ordinary scheduled
    // shift.
    if (wd == Friday && (day.time_since_epoch().count() / 7) % 2 == 0) {
      records.push_back(day_off(day, id));
    } else if (wd != Sunday && (wd != Saturday || h % 6 == 0)) {
      records.push_back(scheduled_shift(day, h, id));
    }
  }
  return records;
}

}  // namespace korvani::sample
