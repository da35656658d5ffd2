#include "report/shift_calendar.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "client/service_date.h"
#include "util/calendar.h"
#include "util/icalendar_lines.h"
#include "util/text.h"
#include "util/version.h"

namespace korvani {

using namespace std::chrono;

namespace {

// "YYYYMMDD"
std::string date_value(year_month_day date) {
  return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

// "YYYYMMDDTHHMMSSZ", or none for a moment outside the years a DATE-TIME can write.
std::optional<std::string> utc_value(sys_seconds moment) {
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  if (date.year() < year{1} || date.year() > year{9999}) return std::nullopt;
  const hh_mm_ss time{moment - day};
  return fmt::format("{}T{:02}{:02}{:02}Z", date_value(date), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

std::optional<std::string> utc_value(const ServiceDate& date) {
  return utc_value(floor<seconds>(service_instant(date)));
}

// The details; an absence's after "Absent: ", or "Absent" alone when it has none.
std::string summary(const ShiftReading& row) {
  if (row.status != ShiftStatus::absent || row.text.is_null()) return shown_text(row);
  return "Absent: " + shown_text(row);
}

// FNV-1a, 64 bits: fixed and unkeyed, so the same text hashes alike on every run and machine.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

// What names a record across runs and machines: absent or not, and its start (a moment when
// the service gave one, else its wall time as written), or its date when it has no start.
// The status, hours, end and details are left out so that a planned shift keeps its event
// when it is worked, its end moves or its text is filled in.
std::string identity(const ShiftReading& row) {
  std::string text = row.status == ShiftStatus::absent ? "absent " : "shift ";
  if (!row.start) return text + "date " + date_text(row.date);
  const ServiceDate& start = *row.start;
  if (start.instant || start.offset) {
    return text + fmt::format("utc {}", service_instant(start).time_since_epoch().count());
  }
  return text + fmt::format("wall {}", start.wall.time_since_epoch().count());
}

void property(std::string& out, std::string_view name, std::string_view value) {
  std::string line{name};
  line += ':';
  line += value;
  icalendar::append_line(out, line);
}

void event_times(std::string& out, const ShiftReading& row, year_month_day date) {
  const bool timed = row.start && row.status != ShiftStatus::absent;
  const std::optional<std::string> start = timed ? utc_value(*row.start) : std::nullopt;
  if (!start) {
    property(out, "DTSTART;VALUE=DATE", date_value(date));
    property(out, "DTEND;VALUE=DATE", date_value(year_month_day{sys_days{date} + days{1}}));
    return;
  }
  property(out, "DTSTART", *start);
  // Without an end after the start the event ends where it starts (RFC 5545, 3.6.1).
  if (!row.end) return;
  if (floor<seconds>(service_instant(*row.end)) <= floor<seconds>(service_instant(*row.start))) {
    return;
  }
  if (const auto end = utc_value(*row.end)) property(out, "DTEND", *end);
}

}  // namespace

std::string shift_calendar(const std::vector<ShiftReading>& rows, sys_seconds stamp) {
  std::string out;
  property(out, "BEGIN", "VCALENDAR");
  property(out, "VERSION", "2.0");
  property(out, "PRODID", fmt::format("-//korvani//korvani {}//EN", version()));
  property(out, "CALSCALE", "GREGORIAN");
  // Only a clock outside the years 1 to 9999 has no DATE-TIME.
  const std::string stamp_value = utc_value(stamp).value_or("99991231T235959Z");
  std::unordered_map<std::uint64_t, std::size_t> seen;  // hash -> events that had it
  for (const ShiftReading& row : rows) {
    if (row.status == ShiftStatus::not_worked) continue;
    const year_month_day date = row.date;
    const std::uint64_t hash = fnv1a(identity(row));
    const std::size_t earlier = seen[hash]++;
    property(out, "BEGIN", "VEVENT");
    property(out, "UID",
             earlier == 0 ? fmt::format("{:016x}@korvani", hash)
                          : fmt::format("{:016x}-{}@korvani", hash, earlier));
    property(out, "DTSTAMP", stamp_value);
    event_times(out, row, date);
    property(out, "SUMMARY", icalendar::text_value(summary(row)));
    property(out, "DESCRIPTION",
             icalendar::text_value(fmt::format("Status: {}\nHours: {}", status_name(row.status),
                                               two_decimals(row.hours))));
    property(out, "END", "VEVENT");
  }
  property(out, "END", "VCALENDAR");
  return out;
}

}  // namespace korvani
