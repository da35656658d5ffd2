#include "report/period.h"

namespace korvani {

using namespace std::chrono;

namespace {

// `date` at the time of day of `now`.
LocalDateTime on_day(LocalDateTime now, year_month_day date) {
  return local_days{date} + (now - floor<days>(now));
}

}  // namespace

Period preset_period(PeriodChoice choice, LocalDateTime now) {
  year_month_day today = calendar_date(now);
  switch (choice) {
    case PeriodChoice::last_365_days:
      return {now - days{365}, now};
    case PeriodChoice::last_30_days:
      return {now - days{30}, now};
    case PeriodChoice::this_month:
      return {on_day(now, today.year() / today.month() / 1), now};
    case PeriodChoice::this_year:
      return {on_day(now, today.year() / January / 1), now};
  }
  return {now, now};
}

Period custom_period(year_month_day start, year_month_day end) {
  return {local_days{start}, local_days{end}};
}

}  // namespace korvani
