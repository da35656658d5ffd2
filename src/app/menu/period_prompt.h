#pragma once
// Asking the user which period a report covers.

#include <optional>

#include "app/process/environment.h"
#include "report/period.h"
#include "terminal/ui.h"

namespace korvani {

// The chosen period. A preset that leaves the calendar (a clock past 9999-12-31) is refused in
// one line and the choice asked again; a cancelled choice leads into the custom range dialogue,
// whose defaults stay within the calendar; no value when the user leaves that dialogue.
std::optional<Period> ask_period(Ui& ui, const Clock& now);

// Asks for a start and an end date until they form a period; no value when either
// question is cancelled.
std::optional<Period> ask_custom_range(Ui& ui, const Clock& now);

}  // namespace korvani
