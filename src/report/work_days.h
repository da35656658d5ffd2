#pragma once
// Turning shift records into worked days with their hours and descriptions.

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "util/json.h"

namespace korvani {

struct DayEntry {
  double hours = 0;
  Json text;  // the first counted record's description, or "Worked"
};

// Keyed by date text, so iteration runs from the earliest day.
using WorkDays = std::map<std::string, DayEntry>;

// The worked days among `records` whose date lies within the inclusive bounds. Records
// equal as JSON values count once. An hour value that would take the sum of the magnitudes
// of all hours counted past a double's range reads as none (as one beyond that range does),
// so that any sum of the days' hours is finite. Linear in the number of records. When `undated` is
// given, it receives the number of records left out because their date member is filled but does
// not read (equal records once); records with no date member filled are not among them.
WorkDays build_work_days(const std::vector<Json>& records,
                         std::chrono::year_month_day requested_start,
                         std::chrono::year_month_day requested_end, std::size_t* undated = nullptr);

// A day's description as text: a JSON string as it is, anything else as compact JSON.
std::string day_text(const Json& text);

}  // namespace korvani
