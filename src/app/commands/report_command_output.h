#pragma once
// `korvani report`'s report: fetched through the shared pipeline, written in one format to
// its own output, for scripts and payroll checks.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/exit_status.h"
#include "app/session/service_session.h"
#include "report/contract.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/report_formats.h"
#include "terminal/console.h"

namespace korvani {

struct ReportCommandRequest {
  Period period;
  ReportFormat format = ReportFormat::table;
  Grouping by = Grouping::day;
  std::string zone = "UTC";  // the time zone the dates are read in, for JSON to name
  RowOrder order = RowOrder::newest_first;
  Instant now;                          // a shift that begins after it is planned, not work done
  std::optional<Contract> expect{};     // with --expect: rows and totals weighed against it
  std::chrono::year_month_day today{};  // the last day the contract expects hours on
};

// Fetches the period's records through `service` and writes the report of the work done by
// `report.now` to `output` alone; the status line, the failure lines, the yellow notes, the
// counts of undated and negative records and (but in a table's statistics) the shifts planned
// after now go to `messages`. No call delivered: nothing on `output`, and
// nothing_retrieved. No worked day (empty lists included): a report without work (CSV and
// JSON by week or month list the period's groups at 0; nothing for the table). Otherwise ok, or
// incomplete when a chunk failed, which the table's statistics and JSON also say; write_failed,
// with nothing more said, when `output` could not be written. `password` is hidden in the records
// like the session token. On a terminal, control characters in CSV and JSON are shown, not obeyed.
// With `report.expect`, the hours it expects (days with an absence record credited) are in
// every row and the totals, and a table is shown, without work too, when hours were expected.
ExitStatus print_report_command_output(ServiceSession& service, const ReportCommandRequest& report,
                                       std::string_view password, Console& messages,
                                       Console& output);

}  // namespace korvani
