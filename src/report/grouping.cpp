#include "report/grouping.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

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
  return "day";
}

std::string iso_week_label(year_month_day date) {
  // The week belongs to the year of its Thursday.
  const sys_days thursday = monday_of(date) + days{3};
  const year week_year = year_month_day{thursday}.year();
  const auto week = (thursday - sys_days{week_year / January / 1}).count() / 7 + 1;
  return fmt::format("{:04}-W{:02}", static_cast<int>(week_year), week);
}

std::string month_label(year_month_day date) {
  return fmt::format("{:04}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()));
}

namespace {

// The group a day's date text falls in; a date outside the four-digit years stays alone.
std::string group_label(const std::string& date, Grouping by) {
  const auto parsed = parse_date_text(date);
  if (!parsed) return date;
  return by == Grouping::week ? iso_week_label(*parsed) : month_label(*parsed);
}

// The calendar dates of the week or month that holds `date`, cut to [first, last].
std::pair<std::string, std::string> group_bounds(year_month_day date, Grouping by, sys_days first,
                                                 sys_days last) {
  sys_days begin{date.year() / date.month() / 1};
  sys_days end{date.year() / date.month() / std::chrono::last};
  if (by == Grouping::week) {
    begin = monday_of(date);
    end = begin + days{6};
  }
  return {date_text(year_month_day{std::max(begin, first)}),
          date_text(year_month_day{std::min(end, last)})};
}

std::vector<ReportRow> day_rows(const WorkDays& days) {
  std::vector<ReportRow> rows;
  rows.reserve(days.size());
  for (auto day = days.rbegin(); day != days.rend(); ++day) {
    rows.push_back({.label = day->first,
                    .hours = day->second.hours,
                    .days = 1,
                    .details = day_text(day->second.text),
                    .from = day->first,
                    .to = day->first});
  }
  return rows;
}

}  // namespace

std::vector<ReportRow> report_rows(const WorkDays& days, Grouping by, const Period& period) {
  if (by == Grouping::day) return day_rows(days);
  const sys_days first{calendar_date(period.start)};
  const sys_days last{calendar_date(period.end)};
  // Labels sort like their dates, so the map's order is the calendar's.
  std::map<std::string, ReportRow> groups;
  for (const auto& [date, day] : days) {
    const std::string label = group_label(date, by);
    ReportRow& row = groups[label];
    if (row.label.empty()) {
      row.label = label;
      if (const auto parsed = parse_date_text(date)) {
        std::tie(row.from, row.to) = group_bounds(*parsed, by, first, last);
      }
    }
    row.hours += day.hours;
    ++row.days;
  }
  std::vector<ReportRow> rows;
  rows.reserve(groups.size());
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) rows.push_back(group->second);
  return rows;
}

double total_hours(const WorkDays& days) {
  double total = 0;
  for (const auto& [date, day] : days) total += day.hours;
  return total;
}

}  // namespace korvani
