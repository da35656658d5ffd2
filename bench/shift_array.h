#pragma once
// Service JSON at scale: one array of shift records as the service sends them.

#include <chrono>
#include <cstddef>
#include <string>

namespace korvani::bench {

struct ShiftArray {
  std::string text;  // compact JSON
  std::size_t records = 0;
  std::chrono::year_month_day first;  // the dates the records span
  std::chrono::year_month_day last;
};

// `count` records of the sample service's kinds (both date forms, every member the report
// reads), one working day after another from 1971 on.
ShiftArray shift_array(std::size_t count);

// The same, made once per count and kept: a million records take seconds to write.
const ShiftArray& cached_shift_array(std::size_t count);

}  // namespace korvani::bench
