#pragma once
// The service's two date forms: "/Date(ms±hhmm)/" and ISO 8601 text.

#include <chrono>
#include <optional>
#include <string>

#include "client/calendar.h"
#include "client/json.h"

namespace korvani {

// A date-time read from a shift record: wall-clock fields, with a UTC offset when the
// text carried one.
struct ServiceDate {
  LocalDateTime wall;
  std::optional<std::chrono::minutes> offset;

  std::chrono::year_month_day date() const { return calendar_date(wall); }
  std::string text() const { return date_text(wall); }
};

// `end` minus `start` in seconds, with the fraction. When only one carries an offset,
// the other is read as the machine's local time.
double seconds_between(const ServiceDate& start, const ServiceDate& end);

// The service date in `value`, or no value for anything that does not read (values that are
// not JSON text included). The millisecond form is converted to local time (the TZ variable
// decides). Never throws.
std::optional<ServiceDate> parse_korvani_date(const Json& value);

}  // namespace korvani
