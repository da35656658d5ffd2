// The shift list over arbitrary bytes read as the service's JSON answer, through to the
// table, CSV, JSON and the iCalendar file: a calendar's lines stay lines whatever the text.
#include <cstdint>
#include <cstdlib>
#include <ctime>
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

// Every line ends in CR LF, holds at most 75 octets of valid UTF-8 without a control character
// but tab, and begins a property or continues one; the events are the rows not "not worked".
void require_sound_calendar(std::string_view text, std::size_t events) {
  std::size_t begins = 0;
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
    if (line == "BEGIN:VEVENT") ++begins;
    pos = end + 2;
  }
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
  require_sound_calendar(shift_calendar(list.rows, floor<seconds>(sys_seconds{now})), events);
  const Period period = custom_period(year{2026} / 12 / 1, year{2026} / 12 / 31);
  (void)shifts_csv(list.rows);
  (void)shifts_json(list.rows, period, {}, "UTC");
  fuzz::require_harmless(shifts_table(list.rows, period, {}, {.max_width = 80}));
  return 0;
}
