#include "app/commands/shifts_command_output.h"

#include <fmt/format.h>

#include "app/commands/data_output.h"
#include "app/session/work_days_retrieval.h"
#include "report/coverage.h"
#include "report/shift_calendar.h"
#include "report/shift_list.h"
#include "util/text.h"

namespace korvani {
namespace {

void write_list(Console& output, const ShiftReadings& list, const ReportCoverage& coverage,
                const ShiftsCommandRequest& request) {
  switch (request.format) {
    case ShiftsFormat::csv:
      return write_data(output, shifts_csv(list.rows, request.hours));
    case ShiftsFormat::json:
      return write_data(output, shifts_json(list.rows, request.period, coverage, request.zone));
    case ShiftsFormat::ics:
      return write_data(output,
                        shift_calendar(list.rows, request.account,
                                       std::chrono::floor<std::chrono::seconds>(request.now)));
    case ShiftsFormat::table:
      if (list.rows.empty()) return;
      output.print_lines(shifts_table(list.rows, request.period, coverage,
                                      {.max_width = output.width(), .unicode = output.unicode()},
                                      {.weekday = true, .hours = request.hours}));
  }
}

// The period call is the only source of the shifts still to come: a failure of it is a gap
// here, said as a chunk's is.
void note_period_call(const ShiftRetrieval& retrieval, const Period& period, Console& messages,
                      ReportCoverage& coverage) {
  if (retrieval.period_call) return;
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
  const ShiftReadings list =
      list_shifts(read_shifts(retrieval->records, calendar_date(request.period.start),
                              calendar_date(request.period.end), request.now));
  ReportCoverage coverage = coverage_of(*retrieval);
  coverage.undated = list.undated;
  coverage.negative = list.negative;
  note_period_call(*retrieval, request.period, messages, coverage);
  if (list.rows.empty()) {
    messages.print({{"No shift records found for this period.", Style::yellow}});
  }
  write_list(output, list, coverage, request);
  if (!output.writable()) return ExitStatus::write_failed;
  print_reading_notes(messages, coverage);
  return coverage.complete() ? ExitStatus::ok : ExitStatus::incomplete;
}

}  // namespace korvani
