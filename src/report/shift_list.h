#pragma once
// The shift records of a period one by one, in the order a schedule is read: the records
// behind the report's numbers, and the schedule ahead.

#include "report/grouping.h"
#include "report/shift_readings.h"

namespace korvani {

// `readings` with their rows ordered by day and then by the moment they start (records without a
// start first in their day), then by end and text, so that records of one start come in an order of
// their own, not the service's; records that tie in the order they came.
ShiftReadings list_shifts(ShiftReadings readings);

// `rows`, oldest first as list_shifts orders them, in `order`: newest first is the same rows
// the other way round.
std::vector<ShiftReading> in_order(std::vector<ShiftReading> rows, RowOrder order);

}  // namespace korvani
