#include "report/shift_totals.h"

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

#include "util/utf8.h"

namespace korvani {
namespace {

using Day = std::chrono::sys_days;

// A blank text is none, as the calendar's title reads it.
std::string absence_kind(const ShiftReading& row) {
  std::string kind = row.text.is_null() ? std::string() : utf8::one_line(day_text(row.text));
  return kind.empty() ? std::string("Absent") : kind;
}

// `days` of one kind sorted, each counted once.
std::size_t distinct(std::vector<Day>& days) {
  std::sort(days.begin(), days.end());
  return static_cast<std::size_t>(std::unique(days.begin(), days.end()) - days.begin());
}

// The kinds of `absences` (sorted by kind, then day), each with its distinct days.
std::vector<AbsentKind> kinds_of(const std::vector<std::pair<std::string, Day>>& absences) {
  std::vector<AbsentKind> kinds;
  for (std::size_t i = 0; i < absences.size(); ++i) {
    const bool new_kind = i == 0 || absences[i].first != absences[i - 1].first;
    if (new_kind) kinds.push_back({absences[i].first, 0});
    if (new_kind || absences[i].second != absences[i - 1].second) ++kinds.back().days;
  }
  std::sort(kinds.begin(), kinds.end(), [](const AbsentKind& a, const AbsentKind& b) {
    return std::tie(b.days, a.name) < std::tie(a.days, b.name);
  });
  return kinds;
}

}  // namespace

ShiftTotals shift_totals(const std::vector<ShiftReading>& rows) {
  ShiftTotals totals;
  std::vector<std::pair<std::string, Day>> absences;
  std::vector<Day> days;
  for (const ShiftReading& row : rows) {
    if (row.status == ShiftStatus::worked) totals.worked += row.hours;
    if (row.status == ShiftStatus::planned) totals.planned += row.hours;
    if (row.status != ShiftStatus::absent) continue;
    absences.emplace_back(absence_kind(row), Day{row.date});
    days.push_back(Day{row.date});
  }
  std::sort(absences.begin(), absences.end());
  totals.absent_days = distinct(days);
  totals.kinds = kinds_of(absences);
  return totals;
}

}  // namespace korvani
