#pragma once
// The menu action "Calculate actual work days", and the fetch it shares with `korvani report`.

#include <optional>
#include <vector>

#include "client/korvani_client.h"
#include "report/period_prompt.h"
#include "terminal/ui.h"

namespace korvani {

// The period's shift records, fetched under the status indicator "Fetching work history
// from {start} to {end}..." on `console`.
std::optional<std::vector<Json>> fetch_shift_records(KorvaniClient& client, Console& console,
                                                     const Period& period);

// Asks for a period, fetches its shift records under a status indicator, and prints the
// worked days with their statistics (or a yellow note when there are none).
void calculate_checkins(KorvaniClient& client, Ui& ui, const Clock& now);

}  // namespace korvani
