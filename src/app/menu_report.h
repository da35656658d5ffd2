#pragma once
// The menu action "Calculate actual work days".

#include "app/console_reporter.h"
#include "app/environment.h"
#include "client/korvani_client.h"
#include "terminal/ui.h"

namespace korvani {

// Asks for a period, fetches its records under a status indicator, and prints the worked
// days newest first with their statistics, or a yellow note when there are none.
// `reporter` is the client's.
void calculate_checkins(KorvaniClient& client, ConsoleReporter& reporter, Ui& ui, const Clock& now);

}  // namespace korvani
