#pragma once
// The one seam to the process environment and the local clock.

#include <optional>
#include <string>

#include "client/calendar.h"

namespace korvani {

// The variable's value when it is set and not empty.
std::optional<std::string> filled_env(const char* name);

// The current wall-clock date and time in the machine's time zone.
LocalDateTime local_now();

}  // namespace korvani
