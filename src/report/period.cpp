/*
 * Turns what a user asks for (a preset, a month, a year or two dates) into a Period, and refuses
 * input that makes no sense. resolve_period is the central step: it looks at which kind was asked
 * and passes it to preset_period, month_period or year_period. Reach decides whether a current
 * week, month, quarter or year stops today or runs to its last day. Checks on the calendar's
 * limits and on future periods are separate steps that work on the resolved dates.
 */
#include "report/period.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "util/text.h"

namespace korvani {

using namespace std::chrono;

namespace {

// `date` at the time of day of `now`.
LocalDateTime on_day(LocalDateTime now, year_month_day date) {
  // What is left after flooring to days is the time since midnight, which is added to the new
  // date.
  return local_days{date} + (now - floor<days>(now));
}

// The first month of the calendar quarter that holds `date`.
year_month quarter_of(year_month_day date) {
  // Integer division drops the place within the quarter: August is (8 - 1) / 3 * 3 + 1 = 7, so
  // July.
  const unsigned first = (static_cast<unsigned>(date.month()) - 1) / 3 * 3 + 1;
  return date.year() / month{first};
}

// The whole days from `start`'s first to the last of the month `count` - 1 months later.
Period months_period(year_month start, int count) {
  // `last` is the calendar's last day of a month, so lengths and leap years need no care here:
  // July 2026 with count 3 runs from 2026-07-01 to 2026-09-30.
  return custom_period(start / 1, year_month_day{(start + months{count - 1}) / last});
}

// The current week, month, quarter or year to its last day; none for another choice.
std::optional<Period> whole_current(PeriodChoice choice, year_month_day today) {
  switch (choice) {
    case PeriodChoice::this_week: {
      const sys_days monday = monday_of(today);
      return custom_period(year_month_day{monday}, year_month_day{monday + days{6}});
    }
    case PeriodChoice::this_month:
      return months_period(today.year() / today.month(), 1);
    case PeriodChoice::this_quarter:
      return months_period(quarter_of(today), 3);
    case PeriodChoice::this_year:
      return months_period(today.year() / January, 12);
    default:
      return std::nullopt;
  }
}

// The periods ahead of `now`.
Period period_ahead(PeriodChoice choice, LocalDateTime now) {
  const year_month_day today = calendar_date(now);
  switch (choice) {
    case PeriodChoice::next_7_days:
      // Rolling periods keep the time of day at both ends, while named weeks and months begin and
      // end at midnight dates.
      return {now, now + days{7}};
    case PeriodChoice::next_14_days:
      return {now, now + days{14}};
    case PeriodChoice::next_30_days:
      return {now, now + days{30}};
    case PeriodChoice::next_week: {
      const sys_days monday = monday_of(today) + weeks{1};
      return custom_period(year_month_day{monday}, year_month_day{monday + days{6}});
    }
    // Next month is the default case, so this must be called only for choices that looks_ahead
    // accepts.
    default:
      // The division binds before the addition, so a month is added to a year and month and
      // December leads to January.
      return months_period(today.year() / today.month() + months{1}, 1);
  }
}

}  // namespace

// Must list the same choices that period_ahead handles: one missing here would fall through
// preset_period to its empty result.
bool looks_ahead(PeriodChoice choice) {
  switch (choice) {
    case PeriodChoice::next_7_days:
    case PeriodChoice::next_14_days:
    case PeriodChoice::next_30_days:
    case PeriodChoice::next_week:
    case PeriodChoice::next_month:
      return true;
    default:
      return false;
  }
}

Period preset_period(PeriodChoice choice, LocalDateTime now, Reach reach) {
  const year_month_day today = calendar_date(now);
  // Periods ahead are settled first, so `reach` has no effect on them.
  if (looks_ahead(choice)) return period_ahead(choice, now);
  if (reach == Reach::whole) {
    // Choices such as yesterday or last week have no whole form and continue to the switch below.
    if (auto whole = whole_current(choice, today)) return *whole;
  }
  switch (choice) {
    case PeriodChoice::last_365_days:
      return {now - days{365}, now};
    case PeriodChoice::last_30_days:
      return {now - days{30}, now};
    case PeriodChoice::this_month:
      // The start takes the time of day of `now`, unlike this_week and this_quarter, which start
      // at midnight.
      return {on_day(now, today.year() / today.month() / 1), now};
    case PeriodChoice::this_year:
      return {on_day(now, today.year() / January / 1), now};
    case PeriodChoice::last_month:
      // The month before the current one is never the current month, so it comes back in full.
      return month_period(today.year() / today.month() - months{1}, now);
    case PeriodChoice::last_week: {
      const sys_days monday = monday_of(today) - weeks{1};
      return custom_period(year_month_day{monday}, year_month_day{monday + days{6}});
    }
    case PeriodChoice::this_week:
      return custom_period(year_month_day{monday_of(today)}, today);
    case PeriodChoice::today:
      return custom_period(today, today);
    case PeriodChoice::yesterday: {
      // Going through sys_days makes the step back cross month and year ends: the day before 1
      // March is the last of February.
      const year_month_day day{sys_days{today} - days{1}};
      return custom_period(day, day);
    }
    case PeriodChoice::last_year:
      return year_period(today.year() - years{1}, now);
    case PeriodChoice::this_quarter:
      return custom_period(quarter_of(today) / 1, today);
    case PeriodChoice::last_quarter:
      return months_period(quarter_of(today) - months{3}, 3);
    default:
      break;
  }
  // A choice without a case gives a period of no length at `now`.
  return {now, now};
}

Result<Period> within_calendar(const Period& period) {
  const year_month_day first = calendar_date(period.start);
  const year_month_day last = calendar_date(period.end);
  const std::string named =
      fmt::format("The period from {} to {}", date_text(period.start), date_text(period.end));
  // The end is checked first, so a period that breaks both limits is refused for its end.
  if (last > kLastDate) {
    return failure(fmt::format("{} ends after {}, the last date korvani handles.", named,
                               date_text(kLastDate)));
  }
  if (first < kFirstDate) {
    return failure(fmt::format("{} begins before {}, the first date korvani handles.", named,
                               date_text(kFirstDate)));
  }
  return period;
}

Period custom_period(year_month_day start, year_month_day end) {
  // Both ends are midnights, so the end marks the start of its day. Code that reads a Period has
  // to take the last date as included, as `today` to `today` stands for one day.
  return {local_days{start}, local_days{end}};
}

// Equal dates pass as a period of one day, and a start on the same date exactly kMaxPeriodYears
// earlier is still allowed.
RangeResult range_between(year_month_day start, year_month_day end) {
  if (sys_days{start} > sys_days{end}) return std::unexpected(RangeFault::start_after_end);
  // A 29 February that the earlier year lacks rolls over to 1 March in sys_days.
  if (sys_days{start} < sys_days{end - years{kMaxPeriodYears}}) {
    return std::unexpected(RangeFault::too_long);
  }
  return custom_period(start, end);
}

RangeResult range_between(std::string_view start, std::string_view end) {
  const auto first = parse_date_text(trim(start));
  const auto last = parse_date_text(trim(end));
  // Both texts must parse before the order or the span is looked at, so a malformed date is
  // reported ahead of those faults.
  if (!first || !last) return std::unexpected(RangeFault::not_a_date);
  return range_between(*first, *last);
}

std::string range_fault_words(RangeFault fault) {
  switch (fault) {
    case RangeFault::not_a_date:
      return "Invalid format. Please use YYYY-MM-DD.";
    case RangeFault::start_after_end:
      return "Start date must be before end date!";
    case RangeFault::too_long:
      break;
  }
  // The longest span is worded after the switch so that the number comes from the constant the
  // check uses.
  return fmt::format("A period may span at most {} years.", kMaxPeriodYears);
}

Result<Period> custom_range(std::string_view start, std::string_view end) {
  RangeResult range = range_between(start, end);
  if (!range) return failure(range_fault_words(range.error()));
  return *range;
}

Period month_period(year_month month, LocalDateTime now, Reach reach) {
  const year_month_day today = calendar_date(now);
  // Only the current month is cut at today; past and later months come back whole whatever the
  // reach.
  if (reach == Reach::up_to_today && month == today.year() / today.month()) {
    return custom_period(month / 1, today);
  }
  return months_period(month, 1);
}

Period year_period(year which, LocalDateTime now, Reach reach) {
  const year_month_day today = calendar_date(now);
  if (reach == Reach::up_to_today && which == today.year()) {
    return custom_period(which / January / 1, today);
  }
  return months_period(which / January, 12);
}

Result<AskedPeriod> parse_month(std::string_view text) {
  text = trim(text);
  std::optional<year_month_day> date;
  // Adding a day lets the date parser judge the month: "2026-13" becomes "2026-13-01", which is no
  // date. The length and the dash are checked first so that other shapes never reach it.
  if (text.size() == 7 && text[4] == '-') date = parse_date_text(std::string(text) + "-01");
  // Any year with all twelve months will do to read the month alone.
  if (text.size() == 2) date = parse_date_text("2000-" + std::string(text) + "-01");
  if (!date) return failure("Invalid month. Please use YYYY-MM or MM.");
  // Two digits yield a month without a year, which resolve_period later places in the current
  // year.
  if (text.size() == 2) return date->month();
  return date->year() / date->month();
}

Result<year> parse_year(std::string_view text) {
  text = trim(text);
  // The length check comes first, so only four characters are completed to a 1 January and parsed.
  const auto date = text.size() == 4 ? parse_date_text(std::string(text) + "-01-01") : std::nullopt;
  if (!date) return failure("Invalid year. Please use YYYY.");
  return date->year();
}

namespace {

// What `asked` names, and the options that ask the shifts for the same days.
struct FutureNames {
  std::string named;
  std::string shifts_options;
};

// A month asked without a year is named with the year it was resolved to, so the suggested command
// asks for exactly those days.
FutureNames future_names(const AskedPeriod& asked, const Period& period) {
  if (std::holds_alternative<year_month>(asked) ||
      std::holds_alternative<std::chrono::month>(asked)) {
    // The first seven characters of "2026-02-14" are "2026-02".
    const std::string month = date_text(period.start).substr(0, 7);
    return {month, "--month " + month};
  }
  if (const auto* year = std::get_if<std::chrono::year>(&asked)) {
    const std::string text = fmt::format("{:04}", static_cast<int>(*year));
    return {text, "--year " + text};
  }
  const std::string from = date_text(period.start);
  return {from, "--from " + from + " --to " + date_text(period.end)};
}

}  // namespace

Result<void> check_not_future(const AskedPeriod& asked, LocalDateTime now) {
  const Period period = resolve_period(asked, now);
  // Only the start counts: a period that has begun passes even when its end lies ahead.
  if (period.start <= now) return {};
  const FutureNames names = future_names(asked, period);
  return failure(fmt::format(
      "{} is in the future. The report counts work done; for the shifts ahead, run: korvani "
      "shifts {}",
      names.named, names.shifts_options));
}

Period resolve_period(const AskedPeriod& asked, LocalDateTime now, Reach reach) {
  if (const auto* choice = std::get_if<PeriodChoice>(&asked)) {
    return preset_period(*choice, now, reach);
  }
  if (const auto* month = std::get_if<year_month>(&asked)) return month_period(*month, now, reach);
  if (const auto* month = std::get_if<std::chrono::month>(&asked)) {
    // The year is that of `now`, even if the month is still to come: "12" asked in March 2026
    // means December 2026.
    return month_period(calendar_date(now).year() / *month, now, reach);
  }
  if (const auto* year = std::get_if<std::chrono::year>(&asked)) {
    return year_period(*year, now, reach);
  }
  // The kinds that need `now` have been dealt with above; a ready-made period is returned
  // unchanged, and `reach` does not touch it.
  return std::get<Period>(asked);
}

Result<Period> resolve_within_calendar(const AskedPeriod& asked, LocalDateTime now, Reach reach) {
  // The limits can only be checked after resolving, since presets and bare months get their dates
  // from `now`.
  return within_calendar(resolve_period(asked, now, reach));
}

}  // namespace korvani
