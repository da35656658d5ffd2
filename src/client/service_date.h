#pragma once
// The service's two date forms: "/Date(ms±hhmm)/" and ISO 8601 text.

#include <chrono>
#include <optional>
#include <string>

#include "util/calendar.h"
#include "util/json.h"

namespace korvani {

// A moment, to the microsecond.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// A date-time read from a shift record: wall-clock fields, with a UTC offset when the
// text carried one, and the moment itself for the millisecond form.
struct ServiceDate {
  LocalDateTime wall;
  std::optional<std::chrono::minutes> offset;
  std::optional<std::chrono::sys_time<std::chrono::microseconds>> instant;

  std::chrono::year_month_day date() const { return calendar_date(wall); }
  std::string text() const { return date_text(wall); }
};

// `end` minus `start` in seconds, with the fraction. Two moments (millisecond form or an
// offset) give the time that passed between them, whatever the zone; two plain values subtract
// as wall-clock times; a plain value against a moment is read as the machine's local time.
double seconds_between(const ServiceDate& start, const ServiceDate& end);

// The local wall-clock time of `date` (TZ decides): a plain time as written, a time with an
// offset converted; as written when the local calendar cannot hold it.
LocalDateTime local_wall(const ServiceDate& date);

// The moment `date` names, as seconds_between reads it: the millisecond form's, the wall time
// less its offset, or a plain wall time read as the machine's local time (TZ decides).
Instant service_instant(const ServiceDate& date);

// The moment the local wall time `wall` names (TZ decides), as service_instant reads a plain
// service date.
Instant local_instant(LocalDateTime wall);

// The service date in `value`, or no value for anything that does not read (values that are
// not JSON text included). The millisecond form is converted to local time (the TZ variable
// decides). Never throws.
std::optional<ServiceDate> parse_korvani_date(const Json& value);

}  // namespace korvani
