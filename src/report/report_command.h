#pragma once
// The menu action "Calculate actual work days".

#include "client/korvani_client.h"
#include "report/period_prompt.h"
#include "terminal/ui.h"

namespace korvani {

// Asks for a period, fetches its shift records under a status indicator, and prints the
// worked days with their statistics (or a yellow note when there are none).
void calculate_checkins(KorvaniClient& client, Ui& ui, const Clock& now);

}  // namespace korvani
