/*
 * Works out how many hours a contract expects on the days of a period, and the signed difference
 * from the hours worked. The constructor walks the period once and stores running counts of the
 * days that expect hours. Every later question is a difference of two counts times the hours per
 * day.
 */
#include "report/expected_hours.h"

#include <algorithm>

#include "report/report_formats.h"
#include "util/text.h"

namespace korvani {

using namespace std::chrono;

ExpectedHours::ExpectedHours(const Contract& contract, year_month_day first, year_month_day last,
                             const AbsenceDays& absent, year_month_day today)
    : first_(first) {
  // A weekly contract without work days keeps per_day_ at 0, which avoids a division by zero. 40
  // hours over 5 days give 8 a day.
  const auto workdays = static_cast<double>(contract.workdays.count());
  if (contract.hours.per == ContractUnit::day) {
    per_day_ = contract.hours.hours;
  } else if (workdays > 0) {
    per_day_ = contract.hours.hours / workdays;
  }
  const sys_days end = std::min(sys_days{last}, sys_days{today});
  // A period whose last day comes before its first has length 0; the vector then holds just the
  // leading 0 and every sum is 0.
  const long length = std::max(0L, static_cast<long>((sys_days{last} - first_).count()) + 1);
  expecting_before_.reserve(static_cast<std::size_t>(length) + 1);
  expecting_before_.push_back(0);
  for (sys_days day = first_; day <= sys_days{last}; day += days{1}) {
    const bool expects = day <= end && works_on(contract.workdays, weekday{day}) &&
                         !absent.contains(year_month_day{day});
    expecting_before_.push_back(expecting_before_.back() + (expects ? 1 : 0));
  }
}

int ExpectedHours::expecting_until(long index) const {
  const long last = static_cast<long>(expecting_before_.size()) - 1;
  // Clamping makes days before the period count as 0 and days after it as the full count, so dates
  // outside add nothing.
  return expecting_before_[static_cast<std::size_t>(std::clamp(index, 0L, last))];
}

double ExpectedHours::on(year_month_day day) const { return between(day, day); }

double ExpectedHours::between(year_month_day from, year_month_day to) const {
  // `end` is one past the last day. In a Monday to Friday contract at 8 hours a day, with first_ a
  // Monday, Wednesday to Friday gives begin 2 and end 5: 5 - 2 = 3 days, 24 hours.
  const long begin = (sys_days{from} - first_).count();
  const long end = (sys_days{to} - first_).count() + 1;
  if (end <= begin) return 0;
  return per_day_ * (expecting_until(end) - expecting_until(begin));
}

double ExpectedHours::total() const { return per_day_ * expecting_before_.back(); }

double balance(double hours, double expected) {
  // Both figures are rounded before the subtraction so the result matches what is shown, and again
  // after it to drop the binary remainder.
  const double difference = rounded_hours(rounded_hours(hours) - rounded_hours(expected));
  return difference == 0 ? 0.0 : difference;
}

std::string balance_text(double balance) {
  const std::string text = two_decimals(balance);
  // The check is made on the text, so a tiny balance that prints as zero gets no sign either.
  if (text == "0.00" || text == "-0.00") return "0.00";
  return text.front() == '-' ? text : "+" + text;
}

}  // namespace korvani
