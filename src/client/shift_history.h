#pragma once
// The plan of a shift history retrieval. KorvaniClient's retrieval operations
// (get_employee_actual_shifts, get_employee_id) live in shift_history.cpp.

#include <string>
#include <vector>

#include "client/calendar.h"

namespace korvani {

// The past-shifts dates for a period, as date text: the end date, then 60, 120, ... days
// before it while within the span's whole days (times of day counted); none when the
// start lies after the end.
std::vector<std::string> past_shift_dates(LocalDateTime start, LocalDateTime end);

}  // namespace korvani
