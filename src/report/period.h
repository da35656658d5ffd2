#pragma once
// The period a report covers, computed from the user's choice and the current time.

#include <chrono>
#include <string_view>
#include <variant>

#include "util/calendar.h"
#include "util/result.h"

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

// The custom period from `start` to `end`, or why there is none: a start after the end ("Start
// date must be before end date!"), or a start earlier than the end's date kMaxPeriodYears
// years before (1 March for an end on 29 February whose year then has none).
Result<Period> custom_range(std::chrono::year_month_day start, std::chrono::year_month_day end);
// The same from two dates as typed ("YYYY-MM-DD", blanks around them allowed); "Invalid
// format. Please use YYYY-MM-DD." when either is no date.
Result<Period> custom_range(std::string_view start, std::string_view end);

// The calendar month `month` in whole days; when it is the month of `now`, up to today.
Period month_period(std::chrono::year_month month, LocalDateTime now);
// The month typed as "YYYY-MM" (blanks around it allowed), or "Invalid month. Please use YYYY-MM.".
Result<std::chrono::year_month> parse_month(std::string_view text);

// A period as chosen before the clock is read: a preset or calendar period, a month, or a
// custom range.
using PeriodSpec = std::variant<PeriodChoice, std::chrono::year_month, Period>;
// The period of `spec` at `now`: a preset ends at `now`, and so does the month of `now`.
Period resolve_period(const PeriodSpec& spec, LocalDateTime now);

}  // namespace korvani
