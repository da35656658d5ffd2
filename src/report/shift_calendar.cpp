#include "report/shift_calendar.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>
#include <string_view>

#include "client/service_date.h"
#include "report/calendar_uids.h"
#include "util/calendar.h"
#include "util/icalendar_lines.h"
#include "util/text.h"
#include "util/utf8.h"
#include "util/version.h"

namespace korvani {

using namespace std::chrono;

namespace {

constexpr std::string_view kCalendarName = "Korvani shifts";

// "YYYYMMDD"
std::string date_value(year_month_day date) {
  return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

// "YYYYMMDDTHHMMSSZ", or none for a moment outside the years a DATE-TIME can write.
std::optional<std::string> utc_value(sys_seconds moment) {
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  if (date < kFirstDate || date > kLastDate) return std::nullopt;
  const hh_mm_ss time{moment - day};
  return fmt::format("{}T{:02}{:02}{:02}Z", date_value(date), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

sys_seconds whole_seconds(const ServiceDate& date) { return floor<seconds>(service_instant(date)); }

void property(std::string& out, std::string_view name, std::string_view value) {
  std::string line{name};
  line += ':';
  line += value;
  icalendar::append_line(out, line);
}

// The text on one line; the status by name without one (or with a blank one). An absence's
// after "Absent: ", or "Absent" alone.
std::string summary(const ShiftReading& row) {
  const std::string text = row.text.is_null() ? std::string() : utf8::one_line(day_text(row.text));
  if (row.status == ShiftStatus::absent) return text.empty() ? "Absent" : "Absent: " + text;
  if (!text.empty()) return text;
  ShiftReading untitled;
  untitled.status = row.status;
  return shown_text(untitled);
}

// The whole text but the blanks at its ends, then the status and the hours.
std::string description(const ShiftReading& row) {
  std::string facts =
      fmt::format("Status: {}\nHours: {}", status_name(row.status), two_decimals(row.hours));
  const std::string text = row.text.is_null() ? std::string() : day_text(row.text);
  const std::string_view kept = trim(text);
  if (kept.empty()) return facts;
  return std::string(kept) + "\n\n" + facts;
}

// Where the event ends: the record's end when it is after the start, else its hours after the
// start; none without a length, or past what a DATE-TIME can write.
std::optional<std::string> end_value(const ShiftReading& row) {
  const Instant start = service_instant(*row.start);
  if (row.end && whole_seconds(*row.end) > floor<seconds>(start)) {
    return utc_value(whole_seconds(*row.end));
  }
  if (!(row.hours > 0)) return std::nullopt;
  // Beyond the years a DATE-TIME can write, and so no overflow below.
  const duration<double> length{row.hours * 3600};
  if (length > sys_days{kLastDate} + days{1} - floor<seconds>(start)) return std::nullopt;
  const sys_seconds end = floor<seconds>(start + round<microseconds>(length));
  if (end <= floor<seconds>(start)) return std::nullopt;
  return utc_value(end);
}

// Whether the row is a timed event: one with a start, an absence only with an end after it.
std::optional<std::string> timed_start(const ShiftReading& row) {
  if (!row.start) return std::nullopt;
  if (row.status == ShiftStatus::absent &&
      (!row.end || whole_seconds(*row.end) <= whole_seconds(*row.start))) {
    return std::nullopt;
  }
  return utc_value(whole_seconds(*row.start));
}

void event_times(std::string& out, const ShiftReading& row) {
  if (const std::optional<std::string> start = timed_start(row)) {
    property(out, "DTSTART", *start);
    // Without DTEND the event ends where it starts (RFC 5545, 3.6.1).
    if (const std::optional<std::string> end = end_value(row)) property(out, "DTEND", *end);
    return;
  }
  // Without DTEND an all-day event lasts its day, as one on the last day that can be written
  // must.
  property(out, "DTSTART;VALUE=DATE", date_value(row.date));
  if (row.date < kLastDate) {
    property(out, "DTEND;VALUE=DATE", date_value(year_month_day{sys_days{row.date} + days{1}}));
  }
}

// Every line of the event but BEGIN, UID, DTSTAMP and END.
std::string event_body(const ShiftReading& row) {
  std::string out;
  event_times(out, row);
  property(out, "SUMMARY", icalendar::text_value(summary(row)));
  property(out, "DESCRIPTION", icalendar::text_value(description(row)));
  return out;
}

// Appends `value` after its name and its length, so that no two lists of parts join alike.
void part(std::string& out, std::string_view name, std::string_view value) {
  fmt::format_to(std::back_inserter(out), "{} {}:", name, value.size());
  out += value;
}

// The moment a service date names, alike in every zone: the instant of the millisecond form
// and of a time with an offset, a plain wall time as written.
std::string moment(const ServiceDate& date) {
  if (date.instant || date.offset) {
    return fmt::format("utc {}", service_instant(date).time_since_epoch().count());
  }
  return fmt::format("wall {}", date.wall.time_since_epoch().count());
}

std::string text_name(const Json& text) {
  if (text.is_null()) return "none";
  if (text.is_string()) return "text " + text.get<std::string>();
  return "json " + text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What stays of a shift while it changes: its ShiftId; without one, its start (else the
// moment of its date) and its text. Never its status, hours or place in the list.
std::string shift_name(const ShiftReading& row) {
  std::string name;
  if (row.id) {
    part(name, "id", *row.id);
    return name;
  }
  const ServiceDate* at = row.start ? &*row.start : row.dated ? &*row.dated : nullptr;
  part(name, "at", at != nullptr ? moment(*at) : "date " + date_text(row.date));
  part(name, "text", text_name(row.text));
  return name;
}

std::string times_name(const ShiftReading& row) {
  std::string name;
  part(name, "start", row.start ? moment(*row.start) : "none");
  part(name, "end", row.end ? moment(*row.end) : "none");
  part(name, "text", text_name(row.text));
  return name;
}

}  // namespace

std::string shift_calendar(const std::vector<ShiftReading>& rows, std::string_view account,
                           sys_seconds stamp) {
  CalendarUids uids(account);
  std::vector<std::string> bodies;
  for (const ShiftReading& row : rows) {
    if (row.status == ShiftStatus::not_worked) continue;
    bodies.push_back(event_body(row));
    uids.add({.shift = shift_name(row), .times = times_name(row), .content = bodies.back()});
  }
  std::string out;
  property(out, "BEGIN", "VCALENDAR");
  property(out, "VERSION", "2.0");
  property(out, "PRODID", fmt::format("-//korvani//korvani {}//EN", version()));
  property(out, "CALSCALE", "GREGORIAN");
  property(out, "NAME", kCalendarName);
  property(out, "X-WR-CALNAME", kCalendarName);
  property(out, "REFRESH-INTERVAL;VALUE=DURATION", "PT1H");
  property(out, "X-PUBLISHED-TTL", "PT1H");
  // Only a clock outside the years 1 to 9999 has no DATE-TIME.
  const std::string stamp_value = utc_value(stamp).value_or("99991231T235959Z");
  const std::vector<std::string> uid = uids.uids();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    property(out, "BEGIN", "VEVENT");
    property(out, "UID", uid[i]);
    property(out, "DTSTAMP", stamp_value);
    out += bodies[i];
    property(out, "END", "VEVENT");
  }
  property(out, "END", "VCALENDAR");
  return out;
}

}  // namespace korvani
