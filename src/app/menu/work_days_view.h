#pragma once
// The menu action "Calculate actual work days".

#include <string_view>

#include "app/console_reporter.h"
#include "app/process/environment.h"
#include "client/korvani_client.h"
#include "terminal/ui.h"

namespace korvani {

// Asks for a period, fetches its records under a status indicator, and prints the worked
// days newest first with their statistics (the last line saying so when calls failed), or a
// yellow note when there are none; then the count of records left out undated, if any.
// `reporter` is the client's; `password` is hidden in the records like the session token.
void calculate_checkins(KorvaniClient& client, ConsoleReporter& reporter, Ui& ui, const Clock& now,
                        std::string_view password);

}  // namespace korvani
