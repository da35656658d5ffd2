#pragma once
// The menu action "Calculate actual work days".

#include <string_view>

#include "app/process/environment.h"
#include "app/session/service_session.h"
#include "terminal/ui.h"

namespace korvani {

// Asks for a period, fetches its records under a status indicator, and prints the days worked
// by now, newest first, with their statistics (a line saying so when calls failed, and one
// for the shifts planned after now), or a yellow note when there are none; then the counts of
// records left out undated or read without negative hours, if any.
// `password` is hidden in the records like the session token.
void calculate_checkins(ServiceSession& service, Ui& ui, const Clock& now,
                        std::string_view password);

}  // namespace korvani
