/*
 * Fetches the records of one period, reads them into rows and writes the rows of the chosen
 * statuses in one format. Gaps, undated records and negative records are gathered in a single
 * coverage value, which the table and JSON writers, the closing notes and the exit status all use.
 * It must therefore be filled in before the list is written. The totals are taken from the full
 * set of rows before the status filter consumes it.
 */
#include "app/commands/shifts_command_output.h"

#include <fmt/format.h>

#include <utility>

#include "app/commands/data_output.h"
#include "app/session/work_days_retrieval.h"
#include "report/coverage.h"
#include "report/shift_calendar.h"
#include "report/shift_list.h"
#include "util/text.h"

namespace korvani {
namespace {

void write_list(Console& output, const std::vector<ShiftReading>& rows, const ShiftTotals& totals,
                const ReportCoverage& coverage, const ShiftsCommandRequest& request) {
  switch (request.format) {
    case ShiftsFormat::csv:
      return write_data(output, shifts_csv(rows));
    case ShiftsFormat::json:
      return write_data(output, shifts_json(rows, totals, request.period, coverage, request.zone));
    case ShiftsFormat::ics:
      // The time is rounded down to whole seconds, so 12:00:05.9 is passed on as 12:00:05.
      return write_data(output,
                        shift_calendar(rows, request.account,
                                       std::chrono::floor<std::chrono::seconds>(request.now)));
    case ShiftsFormat::table:
      if (rows.empty()) return;
      output.print_lines(shifts_table(rows, totals, request.period, coverage,
                                      {.max_width = output.width(), .unicode = output.unicode()}));
  }
}

// `any_record` tells an empty period from a filter that matched nothing: only in the second case
// are the statuses named, since another --status could then list something.
void note_nothing_listed(Console& messages, bool any_record, StatusFilter statuses) {
  const std::string what =
      any_record ? "No shift records with status " + kept_names(statuses) : "No shift records";
  messages.print({{what + " found for this period.", Style::yellow}});
}

// The period call is the only source of the shifts still to come: a failure of it is a gap
// here, said as a chunk's is.
void note_period_call(const ShiftRetrieval& retrieval, const Period& period, Console& messages,
                      ReportCoverage& coverage) {
  if (retrieval.period_call) return;
  // The fields are in the order last day, reason, first day. The whole period is the gap, so a
  // period of 1 to 14 May reads as "the shifts of" the 1st "to" the 14th.
  const FailedChunk gap{date_text(period.end), retrieval.period_call.error(),
                        date_text(period.start)};
  messages.print({{fmt::format("Failed to fetch the shifts of {} to {}: {}", gap.first_day,
                               gap.date, gap.reason),
                   Style::dim}});
  coverage.failed.push_back(gap);
}

}  // namespace

std::string calendar_account(const std::optional<Json>& employee_id, std::string_view email) {
  if (employee_id && filled(*employee_id)) {
    // A string is taken as it is because dump would put quotes around it: the text "1024" and the
    // number 1024 both give "employee 1024". The replace handler keeps dump from throwing on
    // invalid UTF-8.
    if (employee_id->is_string()) return "employee " + employee_id->get<std::string>();
    return "employee " + employee_id->dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // An address typed in another case names the same account.
  return "e-mail " + ascii_lower(email);
}

ExitStatus print_shifts_command_output(ServiceSession& service, const ShiftsCommandRequest& request,
                                       std::string_view password, Console& messages,
                                       Console& output) {
  const auto retrieval = retrieve_records(service, messages, request.period, password,
                                          EmptyAnswers::empty_report, PeriodCall::needed);
  if (!retrieval) return ExitStatus::nothing_retrieved;
  ShiftReadings list =
      list_shifts(read_shifts(retrieval->records, calendar_date(request.period.start),
                              calendar_date(request.period.end), request.now));
  ReportCoverage coverage = coverage_of(*retrieval);
  coverage.undated = list.undated;
  coverage.negative = list.negative;
  note_period_call(*retrieval, request.period, messages, coverage);
  // Totals and `any_record` must be taken before list.rows is moved into the filter below. With 5
  // records of which 3 are planned, --status planned lists 3 rows while the totals still count 5.
  const ShiftTotals totals = shift_totals(list.rows);
  const bool any_record = !list.rows.empty();
  const std::vector<ShiftReading> rows =
      in_order(filtered_shifts(std::move(list.rows), request.statuses), request.order);
  if (rows.empty()) note_nothing_listed(messages, any_record, request.statuses);
  write_list(output, rows, totals, coverage, request);
  // A failed write outranks gaps in the data: the status is write_failed even when coverage is
  // incomplete.
  if (!output.writable()) return ExitStatus::write_failed;
  print_reading_notes(messages, coverage);
  return coverage.complete() ? ExitStatus::ok : ExitStatus::incomplete;
}

}  // namespace korvani
