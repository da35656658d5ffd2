#include "report/period.h"

#include <fmt/format.h>

#include <string>

#include "util/text.h"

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

Result<Period> custom_range(year_month_day start, year_month_day end) {
  if (sys_days{start} > sys_days{end}) return failure("Start date must be before end date!");
  // A 29 February that the earlier year lacks rolls over to 1 March in sys_days.
  if (sys_days{start} < sys_days{end - years{kMaxPeriodYears}}) {
    return failure(fmt::format("A period may span at most {} years.", kMaxPeriodYears));
  }
  return custom_period(start, end);
}

Result<Period> custom_range(std::string_view start, std::string_view end) {
  const auto first = parse_date_text(trim(start));
  const auto last = parse_date_text(trim(end));
  if (!first || !last) return failure("Invalid format. Please use YYYY-MM-DD.");
  return custom_range(*first, *last);
}

Period month_period(year_month month, LocalDateTime now) {
  const year_month_day today = calendar_date(now);
  const year_month_day end =
      month == today.year() / today.month() ? today : year_month_day{month / std::chrono::last};
  return custom_period(month / 1, end);
}

Result<year_month> parse_month(std::string_view text) {
  text = trim(text);
  const auto date = text.size() == 7 && text[4] == '-' ? parse_date_text(std::string(text) + "-01")
                                                       : std::nullopt;
  if (!date) return failure("Invalid month. Please use YYYY-MM.");
  return date->year() / date->month();
}

Period resolve_period(const PeriodSpec& spec, LocalDateTime now) {
  if (const auto* choice = std::get_if<PeriodChoice>(&spec)) return preset_period(*choice, now);
  if (const auto* month = std::get_if<year_month>(&spec)) return month_period(*month, now);
  return std::get<Period>(spec);
}

}  // namespace korvani
