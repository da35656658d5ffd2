// The shift list over arbitrary bytes read as the service's JSON answer, through to the
// table, CSV, JSON and the iCalendar file: a calendar's lines stay lines whatever the text,
// its UIDs differ and its dates stay within what a calendar can read.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "report/shift_calendar.h"
#include "report/shift_formats.h"
#include "report/shift_list.h"

using namespace korvani;
using namespace std::chrono;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "America/St_Johns", 1);
  tzset();
  return 0;
}

namespace {

// A DATE ("YYYYMMDD") or a DATE-TIME in UTC ("YYYYMMDDTHHMMSSZ"): four digits of year, so
// nothing past 9999; the same form compares as its text does.
bool date_value(std::string_view value) {
  if (value.size() != 8 && value.size() != 16) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool digit = value[i] >= '0' && value[i] <= '9';
    if (i == 8 ? value[i] != 'T' : i == 15 ? value[i] != 'Z' : !digit) return false;
  }
  return true;
}

// A TEXT value without an escaped line break (a backslash before "n" or "N").
bool one_line(std::string_view value) {
  for (std::size_t i = 0; i + 1 < value.size(); ++i) {
    if (value[i] != '\\') continue;
    if (value[i + 1] == 'n' || value[i + 1] == 'N') return false;
    ++i;  // the escaped character
  }
  return true;
}

// What one event said of its times, and its UIDs seen so far.
struct EventCheck {
  std::string start, end;
  std::set<std::string> uids;

  void take(std::string_view property) {
    const std::size_t colon = property.find(':');
    const std::string_view name = property.substr(0, colon);
    const std::string_view value = property.substr(colon + 1);
    if (name == "BEGIN" && value == "VEVENT") {
      start.clear();
      end.clear();
    }
    if (name == "UID") fuzz::require(uids.emplace(value).second, "no two events share a UID");
    if (name == "SUMMARY") {
      fuzz::require(!value.empty() && one_line(value), "a summary is one line, never empty");
    }
    if (name.starts_with("DTSTART")) start = value;
    if (name.starts_with("DTEND")) end = value;
    if (name.starts_with("DTSTART") || name.starts_with("DTEND")) {
      fuzz::require(date_value(value), "dates are written in four-digit years");
    }
    if (name == "END" && value == "VEVENT" && !end.empty()) {
      fuzz::require(end.size() == start.size() && end > start, "an event ends after it starts");
    }
  }
};

// Every line ends in CR LF, holds at most 75 octets of valid UTF-8 without a control character
// but tab, and begins a property or continues one; the events are the rows not "not worked",
// each with its own UID, one-line summary and times that can be written and read.
void require_sound_calendar(std::string_view text, std::size_t events) {
  std::size_t begins = 0;
  EventCheck check;
  std::string property;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    fuzz::require(end != std::string_view::npos, "every line ends in CR LF");
    const std::string_view line = text.substr(pos, end - pos);
    fuzz::require(line.size() <= 75, "no line is longer than 75 octets");
    fuzz::require(!line.empty(), "no line is empty");
    std::size_t at = 0;
    while (at < line.size()) {
      const char32_t cp = utf8::decode(line, at);
      fuzz::require(cp != utf8::kInvalid && (cp == '\t' || !utf8::is_control(cp)),
                    "a line is UTF-8 without controls");
    }
    if (line.starts_with(' ')) {
      property += line.substr(1);
    } else {
      if (!property.empty()) check.take(property);
      property = line;
    }
    if (line == "BEGIN:VEVENT") ++begins;
    pos = end + 2;
  }
  check.take(property);
  fuzz::require(begins == events, "one event for each row worked, planned or absent");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = fuzz::records_of(data, size);
  if (!read) return 0;
  const std::vector<Json>& records = *read;
  const sys_days now = 2026y / December / 15;
  const ShiftReadings list = list_shifts(
      read_shifts(records, year{1} / January / 1, year{9999} / December / 31, Instant{now}));
  fuzz::require(list.rows.size() + list.undated <= records.size(), "no more rows than records");
  std::size_t events = 0;
  for (const ShiftReading& row : list.rows) {
    fuzz::require(row.date.ok(), "rows carry their date");
    fuzz::require(row.hours >= 0, "hours are never negative");
    if (row.status != ShiftStatus::not_worked) ++events;
  }
  require_sound_calendar(
      shift_calendar(list.rows, "e-mail fuzz@example.test", floor<seconds>(sys_seconds{now})),
      events);
  const Period period = custom_period(year{2026} / 12 / 1, year{2026} / 12 / 31);
  (void)shifts_csv(list.rows);
  const ShiftTotals totals = shift_totals(list.rows);
  fuzz::require(totals.absent_days <= list.rows.size(), "no more absent days than rows");
  (void)shifts_json(list.rows, totals, period, {}, "UTC");
  fuzz::require_harmless(shifts_table(list.rows, totals, period, {}, {.max_width = 80}));
  return 0;
}
