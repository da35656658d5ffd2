#pragma once
// The report without prompts: fetch, aggregate and write one format, for scripts.

#include "client/korvani_client.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/report_export.h"
#include "terminal/console.h"

namespace korvani {

struct BatchReport {
  Period period;
  ReportFormat format = ReportFormat::table;
  Grouping by = Grouping::day;
};

enum class BatchOutcome { printed, nothing_retrieved };

// Fetches the period's records through `client` (whose console should be `messages`) and
// writes the report in its format to `output` alone. The status indicator, chunk failures
// and the yellow notes go to `messages`. No records at all: the yellow note, nothing on
// `output`, and nothing_retrieved. No worked day: the yellow note and an empty report (the
// CSV header, the JSON object; nothing for the table). On a terminal, control characters
// in CSV and JSON are shown, not obeyed.
BatchOutcome run_batch_report(KorvaniClient& client, const BatchReport& report, Console& messages,
                              Console& output);

}  // namespace korvani
