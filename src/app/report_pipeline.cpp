/*
 * Turns a period into worked days and an outcome kind: the client fetches the records, which are
 * then built into days between the period's calendar dates. If either step yields nothing, a
 * yellow note is printed and the outcome returned early.
 */
#include "app/report_pipeline.h"

#include <fmt/format.h>

#include "terminal/status_indicator.h"

namespace korvani {

ReportOutcome fetch_work_days(KorvaniClient& client, ConsoleReporter& reporter, Console& messages,
                              const Period& period) {
  // The count may already hold earlier failures: 2 before and 5 after give 3 here.
  const std::size_t failed_before = reporter.failed_chunks();
  std::optional<std::vector<Json>> records;
  {
    const std::string message = fmt::format("Fetching work history from {} to {}...",
                                            date_text(period.start), date_text(period.end));
    StatusIndicator status(messages, message, Style::bold_green);
    // Calls done of calls planned, after the message: a long report is seen to move.
    reporter.show_progress(&status, message);
    records = client.get_employee_actual_shifts(period.start, period.end);
    // The reporter must drop this pointer before status is destroyed at the block's end.
    reporter.show_progress(nullptr);
  }
  ReportOutcome outcome;
  outcome.failed_chunks = reporter.failed_chunks() - failed_before;
  if (!records || records->empty()) {
    // kind keeps its default, nothing_retrieved.
    messages.print({{"Could not retrieve any shift data for this period.", Style::yellow}});
    return outcome;
  }
  outcome.days = build_work_days(*records, calendar_date(period.start), calendar_date(period.end));
  if (outcome.days.empty()) {
    messages.print({{"No work records found for this period.", Style::yellow}});
    outcome.kind = ReportOutcome::Kind::nothing_counted;
    return outcome;
  }
  outcome.kind = ReportOutcome::Kind::counted;
  return outcome;
}

}  // namespace korvani
