// The aggregation over arbitrary bytes read as the service's JSON answer, through to the
// table and statistics the report prints.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "report/grouping.h"
#include "report/report_table.h"
#include "report/work_days.h"

using namespace korvani;
using namespace std::chrono;

// Called once, before any input. The 1 lets setenv replace a TZ already set, and tzset() makes the
// C library take it up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "America/St_Johns", 1);
  tzset();
  return 0;
}

// Follows one answer through read_shifts, build_work_days and the report's printers, checking the
// result between the steps. Input that is no JSON ends early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = fuzz::records_of(data, size);
  if (!read) return 0;
  const std::vector<Json>& records = *read;
  const year_month_day first = year{1} / January / 1;
  const year_month_day last = year{9999} / December / 31;
  // The present moment is a fixed one, so a kept input replays the same on any day.
  const ShiftReadings readings = read_shifts(records, first, last, sys_days{2026y / December / 15});
  fuzz::require(readings.negative <= readings.rows.size(), "negative records are among those read");
  const WorkDays days = build_work_days(readings);
  // Records of one date share an entry, so there may be fewer days than records.
  fuzz::require(days.size() <= records.size(), "no more days than records");
  // Finite days can still overflow when added up, so the total is checked apart from each day
  // below.
  fuzz::require(std::isfinite(total_hours(days)), "the total is finite");
  for (const auto& [date, entry] : days) {
    fuzz::require(date.ok(), "days are keyed by real dates");
    fuzz::require(std::isfinite(entry.hours), "a day's hours are finite");
    (void)day_text(entry.text);
  }
  const Period period = custom_period(first, last);
  fuzz::require_harmless(render_table(worked_days_table(days), {.max_width = 80}));
  fuzz::require_harmless(statistics_lines(days, period));
  return 0;
}
