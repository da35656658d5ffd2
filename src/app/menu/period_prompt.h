#pragma once
// Asking the user which period a report covers.

#include <optional>

#include "app/process/environment.h"
#include "report/period.h"
#include "terminal/ui.h"

namespace korvani {

// The chosen period. A cancelled choice leads into the custom range dialogue; no value
// when the user leaves that dialogue.
std::optional<Period> ask_period(Ui& ui, const Clock& now);

// Asks for a start and an end date until they form a period; no value when either
// question is cancelled.
std::optional<Period> ask_custom_range(Ui& ui, const Clock& now);

}  // namespace korvani
