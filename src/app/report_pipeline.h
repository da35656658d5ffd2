#pragma once
// One report from the service's records to what there is to show: shared by the menu's
// report and `korvani report`, which differ only in how they print the result.

#include <cstddef>

#include "app/console_reporter.h"
#include "client/korvani_client.h"
#include "report/period.h"
#include "report/work_days.h"
#include "terminal/console.h"

namespace korvani {

struct ReportOutcome {
  enum class Kind {
    nothing_retrieved,  // no call gave a record
    nothing_counted,    // records came, but none shows a worked day in the period
    counted,            // `days` holds the worked days
  };
  Kind kind = Kind::nothing_retrieved;
  WorkDays days;
  std::size_t failed_chunks = 0;  // chunks that delivered no records
};

// Fetches the period's records under the status indicator "Fetching work history from
// {start} to {end}..." on `messages`, followed by the calls done of those planned (the chunks'
// failure lines appear above it, through `reporter`, the client's), builds the worked days,
// and prints the yellow note on `messages` when there is nothing to show.
ReportOutcome fetch_work_days(KorvaniClient& client, ConsoleReporter& reporter, Console& messages,
                              const Period& period);

}  // namespace korvani
