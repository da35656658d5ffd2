/*
 * Builds report rows from worked days, one per day, ISO week or month. report_rows picks the
 * builder: weeks and months are laid out first as empty groups cut to the period and then filled,
 * while days come from the worked days alone or, with an expectation, from a walk over the whole
 * period. The builders all work oldest first, and the order asked for is applied once at the end.
 * They rely on the worked days being in date order.
 */
#include "report/grouping.h"

#include <fmt/format.h>

#include <algorithm>

#include "util/calendar.h"

namespace korvani {

using namespace std::chrono;

std::string_view grouping_name(Grouping by) {
  switch (by) {
    case Grouping::week:
      return "week";
    case Grouping::month:
      return "month";
    case Grouping::day:
      break;
  }
  // Day is answered after the switch, so the function returns a name on every path.
  return "day";
}

std::string_view grouped_hours_title(Grouping by) {
  switch (by) {
    case Grouping::week:
      return "Worked Hours by Week";
    case Grouping::month:
      return "Worked Hours by Month";
    case Grouping::day:
      break;
  }
  return "Worked Hours by Day";
}

std::string iso_week_label(year_month_day date) {
  // The week belongs to the year of its Thursday.
  const sys_days thursday = monday_of(date) + days{3};
  const year week_year = year_month_day{thursday}.year();
  // Whole weeks since 1 January of the Thursday's year, plus one. 2027-01-01 is a Friday; its
  // week's Thursday is 2026-12-31, 364 days after 1 January, and 364 / 7 + 1 = 53, so the label is
  // "2026-W53".
  const auto week = (thursday - sys_days{week_year / January / 1}).count() / 7 + 1;
  return fmt::format("{:04}-W{:02}", static_cast<int>(week_year), week);
}

std::string month_label(year_month_day date) {
  return fmt::format("{:04}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()));
}

namespace {

// The first day of the week or month that holds `date`.
sys_days group_start(year_month_day date, Grouping by) {
  return by == Grouping::week ? monday_of(date) : sys_days{date.year() / date.month() / 1};
}

// The first day of the group after the one that starts on `start`.
sys_days next_group_start(sys_days start, Grouping by) {
  if (by == Grouping::week) return start + days{7};
  const year_month_day date{start};
  // The month is added to a year and month, not to a full date, so December carries into January
  // of the next year and no day can be invalid.
  return sys_days{(date.year() / date.month() + months{1}) / 1};
}

// Every week or month from `first` to `last` in the calendar's order, without work yet, each
// cut to [first, last], with the last day of each.
struct CalendarGroups {
  std::vector<ReportRow> rows;
  // Runs parallel to `rows`: the same index is the same group. It keeps the end as a date, so
  // filling the groups needs no parsing of `to`.
  std::vector<sys_days> last_days;
};

CalendarGroups calendar_groups(Grouping by, sys_days first, sys_days last) {
  CalendarGroups groups;
  // `begin` is the true start of the group and may lie before `first`. The label and the next step
  // are taken from it; only the dates shown are cut to the period.
  for (sys_days begin = group_start(year_month_day{first}, by); begin <= last;) {
    const sys_days next = next_group_start(begin, by);
    const year_month_day date{begin};
    const sys_days end = std::min(next - days{1}, last);
    groups.rows.push_back({.label = by == Grouping::week ? iso_week_label(date) : month_label(date),
                           .hours = 0,
                           .days = 0,
                           .details = {},
                           .from = date_text(year_month_day{std::max(begin, first)}),
                           .to = date_text(year_month_day{end})});
    groups.last_days.push_back(end);
    begin = next;
  }
  return groups;
}

// Oldest first.
std::vector<ReportRow> group_rows(const WorkDays& days, Grouping by, const Period& period) {
  const sys_days first{calendar_date(period.start)};
  const sys_days last{calendar_date(period.end)};
  // A reversed period has no groups, and the code below would have nothing to index.
  if (last < first) return {};
  CalendarGroups groups = calendar_groups(by, first, last);
  // Days and groups both run in the calendar's order, so one pass puts each day in its group.
  std::size_t group = 0;
  for (const auto& [date, day] : days) {
    const sys_days at{date};
    // Skipping days outside the period also keeps `group` in range: the last group ends on `last`,
    // so the search forward stops there at the latest.
    if (at < first || at > last) continue;
    while (at > groups.last_days[group]) ++group;
    groups.rows[group].hours += day.hours;
    ++groups.rows[group].days;
  }
  // A member of a local is not moved by a plain return, so without std::move the rows would be
  // copied.
  return std::move(groups.rows);
}

// Oldest first.
std::vector<ReportRow> day_rows(const WorkDays& days) {
  std::vector<ReportRow> rows;
  rows.reserve(days.size());
  for (const auto& [date, day] : days) {
    const std::string text = date_text(date);
    rows.push_back({.label = text,
                    .hours = day.hours,
                    .days = 1,
                    .details = day_text(day.text),
                    .from = text,
                    .to = text});
  }
  return rows;
}

// Oldest first: the worked days and the days that expected work, each with what it expected.
std::vector<ReportRow> expected_day_rows(const WorkDays& days, const Period& period,
                                         const ExpectedHours& expected) {
  std::vector<ReportRow> rows;
  // `worked` only moves forward, in step with the calendar, so each worked day is passed once.
  // Worked days before the period are skipped by the same search.
  auto worked = days.begin();
  const sys_days last{calendar_date(period.end)};
  for (sys_days at{calendar_date(period.start)}; at <= last; at += std::chrono::days{1}) {
    const year_month_day date{at};
    while (worked != days.end() && worked->first < date) ++worked;
    const bool was_worked = worked != days.end() && worked->first == date;
    const double hours_expected = expected.on(date);
    // A day is dropped only when it has neither work nor expected hours. A worked Saturday stays
    // with 0 expected, and a missed Monday stays with 0 hours.
    if (!was_worked && hours_expected == 0) continue;
    const std::string text = date_text(date);
    rows.push_back({.label = text,
                    .hours = was_worked ? worked->second.hours : 0,
                    .days = was_worked ? 1 : 0,
                    .details = was_worked ? day_text(worked->second.text) : std::string(),
                    .from = text,
                    .to = text,
                    .expected = hours_expected});
  }
  return rows;
}

void add_expected(std::vector<ReportRow>& rows, const ExpectedHours& expected) {
  for (ReportRow& row : rows) {
    // The dereferences hold because group_rows wrote both texts with date_text. As those dates are
    // already cut to the period, a partial week expects just its part.
    row.expected = expected.between(*parse_date_text(row.from), *parse_date_text(row.to));
  }
}

}  // namespace

std::vector<ReportRow> report_rows(const WorkDays& days, Grouping by, const Period& period,
                                   RowOrder order, const ExpectedHours* expected) {
  std::vector<ReportRow> rows;
  if (by != Grouping::day) {
    rows = group_rows(days, by, period);
    if (expected != nullptr) add_expected(rows, *expected);
  } else {
    // Daily rows get their expected hours while they are built, since missed days must become rows
    // too; groups get theirs afterwards.
    rows = expected != nullptr ? expected_day_rows(days, period, *expected) : day_rows(days);
  }
  if (order == RowOrder::newest_first) std::reverse(rows.begin(), rows.end());
  return rows;
}

double total_hours(const WorkDays& days) {
  double total = 0;
  for (const auto& [date, day] : days) total += day.hours;
  return total;
}

}  // namespace korvani
