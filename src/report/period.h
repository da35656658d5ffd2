#pragma once
// The period a report covers, computed from the user's choice and the current time.

#include <chrono>
#include <string>

#include "util/calendar.h"

namespace korvani {

// The rolling presets of the menu (they end now and keep its time of day), and the calendar
// periods of pay checks (whole days, from midnight to midnight).
enum class PeriodChoice {
  last_365_days,
  last_30_days,
  this_month,
  this_year,
  last_month,  // the previous calendar month
  last_week,   // the previous ISO week, Monday to Sunday
  this_week,   // this ISO week from its Monday to today
};

struct Period {
  LocalDateTime start;
  LocalDateTime end;
};

// The period of `choice` at `now`.
Period preset_period(PeriodChoice choice, LocalDateTime now);
// 00:00 of both dates.
Period custom_period(std::chrono::year_month_day start, std::chrono::year_month_day end);

// The longest range of dates a report may ask for: each chunk of 60 days is a call, and a
// range typed by mistake (0001-01-01 to 9999-12-31) would be sixty thousand of them.
inline constexpr int kMaxPeriodYears = 50;

// Why `start` to `end` cannot be a custom period, "" when it can: a start after the end, or a
// start earlier than the end's date kMaxPeriodYears years before (1 March for an end on
// 29 February whose year then has none).
std::string custom_range_error(std::chrono::year_month_day start, std::chrono::year_month_day end);
// The calendar month `month` in whole days; when it is the month of `now`, up to today.
Period month_period(std::chrono::year_month month, LocalDateTime now);

}  // namespace korvani
