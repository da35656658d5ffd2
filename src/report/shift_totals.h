#pragma once
// The statistics of a period's shift records: the hours worked and planned, and the days
// absent, by kind.

#include <cstddef>
#include <string>
#include <vector>

#include "report/shift_readings.h"

namespace korvani {

struct AbsentKind {
  std::string name;  // the absences' text, on one line
  std::size_t days = 0;
};

struct ShiftTotals {
  double worked = 0;              // hours of the records worked
  double planned = 0;             // hours of the records planned
  std::size_t absent_days = 0;    // dates with at least one absence record
  std::vector<AbsentKind> kinds;  // of absence: most days first, then by name
};

// The kind of an absence is its text on one line (utf8::one_line), "Absent" when it has none
// (as the list names it); texts that differ only in their line breaks or blanks at the ends are
// one kind, other differences (case too) make two. A kind's days are the dates with at least one
// absence record of that kind: a date with two kinds counts once in all and once for each, so the
// kinds may add up to more than absent_days. n log n in the number of rows.
ShiftTotals shift_totals(const std::vector<ShiftReading>& rows);

}  // namespace korvani
