#pragma once
// The demo account's shift history: made up for any dates, the same on every run.

#include <chrono>
#include <vector>

#include "util/json.h"

namespace korvani::sample {

// The shift records dated from `from` to `to`, both inclusive, in date order: weekday
// shifts of varied lengths in both date forms, some absences, a few planned shifts that
// were never worked, and the odd Saturday.
std::vector<Json> shifts_between(std::chrono::year_month_day from, std::chrono::year_month_day to);

// The schedule from `from` to `to`, both inclusive, in date order, for days still to come:
// a planned shift with its start and end on each weekday and the odd Saturday, in both date
// forms, described by its activity or (Tuesdays and Saturdays) by its department alone; and
// every other Friday (every fourteenth day, so any 14 days hold one) an absence.
std::vector<Json> planned_between(std::chrono::year_month_day from, std::chrono::year_month_day to);

}  // namespace korvani::sample
