#include "report/period.h"

#include <fmt/format.h>

namespace korvani {

using namespace std::chrono;

namespace {

// `date` at the time of day of `now`.
LocalDateTime on_day(LocalDateTime now, year_month_day date) {
  return local_days{date} + (now - floor<days>(now));
}

}  // namespace

Period preset_period(PeriodChoice choice, LocalDateTime now) {
  const year_month_day today = calendar_date(now);
  switch (choice) {
    case PeriodChoice::last_365_days:
      return {now - days{365}, now};
    case PeriodChoice::last_30_days:
      return {now - days{30}, now};
    case PeriodChoice::this_month:
      return {on_day(now, today.year() / today.month() / 1), now};
    case PeriodChoice::this_year:
      return {on_day(now, today.year() / January / 1), now};
    case PeriodChoice::last_month:
      return month_period(today.year() / today.month() - months{1}, now);
    case PeriodChoice::last_week: {
      const sys_days monday = monday_of(today) - weeks{1};
      return custom_period(year_month_day{monday}, year_month_day{monday + days{6}});
    }
    case PeriodChoice::this_week:
      return custom_period(year_month_day{monday_of(today)}, today);
  }
  return {now, now};
}

Period custom_period(year_month_day start, year_month_day end) {
  return {local_days{start}, local_days{end}};
}

std::string custom_range_error(year_month_day start, year_month_day end) {
  if (sys_days{start} > sys_days{end}) return "Start date must be before end date!";
  // A 29 February that the earlier year lacks rolls over to 1 March in sys_days.
  if (sys_days{start} < sys_days{end - years{kMaxPeriodYears}}) {
    return fmt::format("A period may span at most {} years.", kMaxPeriodYears);
  }
  return {};
}

Period month_period(year_month month, LocalDateTime now) {
  const year_month_day today = calendar_date(now);
  const year_month_day end =
      month == today.year() / today.month() ? today : year_month_day{month / std::chrono::last};
  return custom_period(month / 1, end);
}

}  // namespace korvani
