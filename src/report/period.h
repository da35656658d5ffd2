#pragma once
// The period a report covers, computed from the user's choice and the current time.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "util/calendar.h"
#include "util/result.h"

namespace korvani {

// The rolling presets of the menu (they end now and keep its time of day), and the calendar
// periods of pay checks (whole days, from midnight to midnight; a current one up to today).
enum class PeriodChoice {
  last_365_days,
  last_30_days,
  this_month,
  this_year,
  last_month,    // the previous calendar month
  last_week,     // the previous ISO week, Monday to Sunday
  this_week,     // this ISO week from its Monday to today
  today,         // today alone
  yesterday,     // yesterday alone
  last_year,     // the previous calendar year
  this_quarter,  // this calendar quarter (January to March, ...) up to today
  last_quarter,  // the previous calendar quarter
  // Ahead, for the shifts to come (a report counts work done, so it takes none of these):
  next_7_days,   // from now to 7 days later
  next_14_days,  // from now to 14 days later
  next_30_days,  // from now to 30 days later
  next_week,     // the next ISO week, Monday to Sunday
  next_month,    // the next calendar month
};

// Whether `choice` is one of the periods ahead.
bool looks_ahead(PeriodChoice choice);

// How far a current calendar period (this week, month, quarter or year; a month or year that
// holds today) reaches: up to today, as a report counts work done, or to its last day, as a
// schedule shows it.
enum class Reach { up_to_today, whole };

struct Period {
  LocalDateTime start;
  LocalDateTime end;
};

// `period` when all its dates lie from kFirstDate to kLastDate, else why not: "The period from
// 9999-12-31 to 10000-01-30 ends after 9999-12-31, the last date korvani handles." (or "begins
// before 0001-01-01, the first date korvani handles.").
Result<Period> within_calendar(const Period& period);

// The period of `choice` at `now`.
Period preset_period(PeriodChoice choice, LocalDateTime now, Reach reach = Reach::up_to_today);
// 00:00 of both dates.
Period custom_period(std::chrono::year_month_day start, std::chrono::year_month_day end);

// The longest range of dates a report may ask for: each chunk of 60 days is a call, and a
// range typed by mistake (0001-01-01 to 9999-12-31) would be sixty thousand of them.
inline constexpr int kMaxPeriodYears = 50;

// Why two dates make no custom period.
enum class RangeFault {
  not_a_date,       // either is no date as typed
  start_after_end,  // the start lies after the end
  too_long,         // the start lies more than kMaxPeriodYears before the end
};
using RangeResult = std::expected<Period, RangeFault>;

// The custom period from `start` to `end`, or why there is none: a start after the end, or a
// start earlier than the end's date kMaxPeriodYears years before (1 March for an end on 29
// February whose year then has none).
RangeResult range_between(std::chrono::year_month_day start, std::chrono::year_month_day end);
// The same from two dates as typed ("YYYY-MM-DD", blanks around them allowed); not_a_date
// when either is no date.
RangeResult range_between(std::string_view start, std::string_view end);
// The words of `fault`: "Invalid format. Please use YYYY-MM-DD." and "Start date must be
// before end date!" (the menu's, shown as they stand), "A period may span at most 50 years."
// (the program's own).
std::string range_fault_words(RangeFault fault);
// range_between of two dates as typed, with the fault in words, for a caller that only shows
// them.
Result<Period> custom_range(std::string_view start, std::string_view end);

// The calendar month `month` in whole days; when it is the month of `now`, up to today
// unless `reach` is whole.
Period month_period(std::chrono::year_month month, LocalDateTime now,
                    Reach reach = Reach::up_to_today);
// The calendar year `year` in whole days; when it is the year of `now`, up to today unless
// `reach` is whole.
Period year_period(std::chrono::year year, LocalDateTime now, Reach reach = Reach::up_to_today);

// A period as chosen before the clock is read: a preset or calendar period, a month, a month
// of the current year, a calendar year, or a custom range.
using AskedPeriod = std::variant<PeriodChoice, std::chrono::year_month, std::chrono::month,
                                 std::chrono::year, Period>;

// The month typed as "YYYY-MM", or as "MM" for that month of the current year (blanks around
// it allowed), or "Invalid month. Please use YYYY-MM or MM.".
Result<AskedPeriod> parse_month(std::string_view text);
// The year typed as "YYYY" (0001 or later, blanks around it allowed), or "Invalid year.
// Please use YYYY.".
Result<std::chrono::year> parse_year(std::string_view text);

// Why `asked` cannot be reported at `now`: it begins after now, a month ("2027-01 is in the
// future. …"), a year or a custom range, the message pointing at the shifts of the same days.
// A whole year is far within the kMaxPeriodYears that a custom range may span.
Result<void> check_not_future(const AskedPeriod& asked, LocalDateTime now);
// The period of `asked` at `now`: a preset ends at `now`; the month, quarter, week and year of
// `now` end today, or on their last day when `reach` is whole.
Period resolve_period(const AskedPeriod& asked, LocalDateTime now,
                      Reach reach = Reach::up_to_today);
// resolve_period, refused when a date of it lies outside the calendar (within_calendar): a
// clock at 9999-12-31 has no next 30 days.
Result<Period> resolve_within_calendar(const AskedPeriod& asked, LocalDateTime now,
                                       Reach reach = Reach::up_to_today);

}  // namespace korvani
