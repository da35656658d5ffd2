#pragma once
// The hours a contract expects over a period: each work day up to today expects its share,
// a day with an absence record is credited, days after today expect nothing. Pure; today is
// an argument.

#include <chrono>
#include <string>
#include <vector>

#include "report/contract.h"
#include "report/work_days.h"

namespace korvani {

class ExpectedHours {
 public:
  // The expectation of `contract` on each day from `first` to `last`: a work day not after
  // `today` and without an absence expects the hours a week ÷ the work days a week (per day:
  // the hours); every other day nothing. Linear in the days of the period.
  ExpectedHours(const Contract& contract, std::chrono::year_month_day first,
                std::chrono::year_month_day last, const AbsenceDays& absent,
                std::chrono::year_month_day today);

  // The hours expected on `day`; nothing outside the period.
  double on(std::chrono::year_month_day day) const;
  // The hours expected from `from` to `to`, both included, the part within the period.
  // Constant time.
  double between(std::chrono::year_month_day from, std::chrono::year_month_day to) const;
  // The hours expected over the whole period.
  double total() const;

 private:
  std::chrono::sys_days first_;
  double per_day_ = 0;
  // expecting_before_[i]: how many days that expect hours come before first_ + i days.
  std::vector<int> expecting_before_;

  // The days expecting hours from first_ up to the one `index` days after it, not included,
  // with `index` held within the period.
  int expecting_until(long index) const;
};

// hours − expected of the two figures as shown (two decimals), so a row's three columns
// agree; never -0.
double balance(double hours, double expected);

// The balance with two decimals, signed: "+2.50", "-16.25", and "0.00" for none.
std::string balance_text(double balance);

}  // namespace korvani
