#pragma once
// Shift rows as an iCalendar object (RFC 5545) that calendar programs import and subscribe to.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "report/shift_readings.h"

namespace korvani {

// One VCALENDAR named "Korvani shifts" (NAME, X-WR-CALNAME) that asks to be fetched again
// hourly (REFRESH-INTERVAL, X-PUBLISHED-TTL), lines ending in CR LF, with one VEVENT per row of
// `rows` (oldest first) but the rows not worked.
//
// Times: a row with a start is a timed event in UTC, whole seconds: DTSTART, and DTEND at its
// end when that is after the start, else its hours after the start; DTSTART alone when neither
// gives a length. An absence is timed only with a start and an end after it; any other row is
// an all-day event on its date. Nothing past 9999-12-31 is written: such a DTEND is left out.
//
// SUMMARY is the row's text on one line (each run of line breaks and other controls a space),
// its status by name when it has none, "Absent: " before an absence's ("Absent" alone).
// DESCRIPTION is the whole text, then the status and the hours.
//
// UID (see CalendarUids): the record's "ShiftId" when it has one, so that the event follows
// the shift whatever changes; else its start (or the moment of its date), as an instant when
// the service named one and as written otherwise, with its text. Rows that share that are
// told apart by their start, end and text, then by all they show. `account` (the employee id,
// else the e-mail) makes every UID its own; only a hash of it is written. `stamp` is every
// DTSTAMP. Plain service times are read in the local zone (TZ decides), as the report reads
// them.
std::string shift_calendar(const std::vector<ShiftReading>& rows, std::string_view account,
                           std::chrono::sys_seconds stamp);

}  // namespace korvani
