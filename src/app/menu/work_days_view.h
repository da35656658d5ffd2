#pragma once
// The menu action "Calculate actual work days".

#include <string_view>

#include "app/process/environment.h"
#include "app/service_session.h"
#include "terminal/ui.h"

namespace korvani {

// Asks for a period, fetches its records under a status indicator, and prints the worked
// days newest first with their statistics (the last line saying so when calls failed), or a
// yellow note when there are none; then the count of records left out undated, if any.
// `password` is hidden in the records like the session token.
void calculate_checkins(ServiceSession& service, Ui& ui, const Clock& now,
                        std::string_view password);

}  // namespace korvani
