#pragma once
// Shift rows as an iCalendar object (RFC 5545) that calendar programs import and subscribe to.

#include <chrono>
#include <string>
#include <vector>

#include "report/shift_readings.h"

namespace korvani {

// One VCALENDAR, lines ending in CR LF, with one VEVENT per row of `rows` (oldest first) but
// the rows not worked and any whose date does not read. A row with a start and an end that is
// not an absence is a timed event (DTSTART and DTEND in UTC, whole seconds; DTSTART alone when
// the end is not after the start); a row with a start only, DTSTART alone; an absence or a row
// without a start, an all-day event on its date. SUMMARY is the details ("Absent: " before an
// absence's), DESCRIPTION the status and hours. The UID names the record (absent or not, and
// its start, or its date without one) the same on every run and machine; a further row of the
// same record gets "-N", so the UIDs of one call differ. `stamp` is every event's DTSTAMP.
// Plain service times are read in the local zone (TZ decides), as the report reads them.
std::string shift_calendar(const std::vector<ShiftReading>& rows, std::chrono::sys_seconds stamp);

}  // namespace korvani
