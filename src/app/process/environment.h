#pragma once
// The one seam to the process environment and the local clock.

#include <functional>
#include <optional>
#include <string>

#include "terminal/terminal_caps.h"
#include "util/calendar.h"

namespace korvani {

// The current local date-time; read only when a period is fixed.
using Clock = std::function<LocalDateTime()>;

// The variable's value when it is set and not empty.
std::optional<std::string> filled_env(const char* name);

// The variable's value when it is set, empty or not.
std::optional<std::string> env_value(const char* name);

// KORVANI_TEST_TIMEOUT_SCALE when it is a number in (0, 1], else 1: every time-out is
// multiplied by it (for the tests only).
double timeout_scale();

// The variables that decide what the terminal may be sent.
TerminalEnvironment terminal_environment();

// The current wall-clock date and time in the machine's time zone.
LocalDateTime local_now();

}  // namespace korvani
