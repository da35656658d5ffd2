/*
 * Fetches the work of one period, weighs it against a contract when the request has one, and
 * writes it as CSV, JSON or a table. The report goes to one console and the notes to another, so
 * redirected output holds the report alone. One fetched outcome feeds the expected hours, the
 * writer, the closing notes and the exit status in turn, and the write is checked before those
 * notes are printed.
 */
#include "app/commands/report_command_output.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/commands/data_output.h"
#include "app/session/work_days_retrieval.h"
#include "report/expected_hours.h"
#include "report/report_table.h"
#include "report/work_days.h"

namespace korvani {
namespace {

// The report's table, when there is anything to show: work, or hours that were expected.
bool shows_table(const WorkDaysOutcome& outcome, const ExpectedHours* expected) {
  return !outcome.days.empty() || (expected != nullptr && expected->total() > 0);
}

void write_table(Console& output, const WorkDaysOutcome& outcome,
                 const ReportCommandRequest& report, const ExpectedHours* expected) {
  if (!shows_table(outcome, expected)) return;
  output.print_lines(table_report(
      outcome.days, report.by, report.period, outcome.coverage, outcome.planned,
      {.max_width = output.width(), .unicode = output.unicode()}, report.order, expected));
}

void write_report(Console& output, const WorkDaysOutcome& outcome,
                  const ReportCommandRequest& report, const ExpectedHours* expected) {
  // Without a default case, a compiler can warn when a format is added but has no branch here.
  switch (report.format) {
    case ReportFormat::csv:
      return write_data(output,
                        csv_report(outcome.days, report.by, report.period, report.order, expected));
    case ReportFormat::json:
      return write_data(output,
                        json_report(outcome.days, report.by, report.period, outcome.coverage,
                                    outcome.planned, report.zone, report.order, expected));
    case ReportFormat::table:
      return write_table(output, outcome, report, expected);
  }
}

}  // namespace

ExitStatus print_report_command_output(ServiceSession& service, const ReportCommandRequest& report,
                                       std::string_view password, Console& messages,
                                       Console& output) {
  const WorkDaysOutcome outcome = fetch_work_days(service, messages, report.period, password,
                                                  EmptyAnswers::empty_report, report.now);
  if (outcome.kind == WorkDaysOutcome::Kind::nothing_retrieved)
    return ExitStatus::nothing_retrieved;
  // Lives to the end of the function because `weighed` points into it. A null `weighed` tells the
  // writers that no contract was given.
  std::optional<ExpectedHours> expected;
  if (report.expect) {
    expected.emplace(*report.expect, calendar_date(report.period.start),
                     calendar_date(report.period.end), outcome.absent, report.today);
  }
  const ExpectedHours* weighed = expected ? &*expected : nullptr;
  write_report(output, outcome, report, weighed);
  // Comes before the closing notes, which would otherwise describe a report that was never
  // delivered.
  if (!output.writable()) return ExitStatus::write_failed;
  print_reading_notes(messages, outcome.coverage);
  // A table says it in its statistics.
  const bool table_shown = report.format == ReportFormat::table && shows_table(outcome, weighed);
  // An empty table prints nothing, statistics included, so it needs the note as CSV and JSON do:
  // with no days and 0 expected hours, shows_table is false and the note still appears.
  if (auto note = planned_note(outcome.planned); note && !table_shown) messages.print(*note);
  // A payroll check must be able to tell a report with gaps from a whole one.
  return outcome.coverage.complete() ? ExitStatus::ok : ExitStatus::incomplete;
}

}  // namespace korvani
