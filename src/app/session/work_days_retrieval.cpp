/*
 * Turns a period into records and then into the days, planned shifts and absences that a report
 * shows. retrieve_records fetches through the session, decides whether the answer counts as
 * delivered, and masks the secrets in the records. fetch_work_days builds on it, so its readings
 * come from masked records. The outcome's kind tells the caller how far this got.
 */
#include "app/session/work_days_retrieval.h"

#include "client/secret_masking.h"

namespace korvani {
namespace {

// The service may echo a secret into a shift's text or a member's name; no output shows it.
void hide_secrets_in(std::vector<Json>& records, std::string_view token,
                     std::string_view password) {
  for (Json& record : records) record = hide_secrets(std::move(record), token, password);
}

}  // namespace

std::optional<ShiftRetrieval> retrieve_records(ServiceSession& service, Console& messages,
                                               const Period& period, std::string_view password,
                                               EmptyAnswers empty_answers, PeriodCall period_call) {
  std::optional<ShiftRetrieval> retrieval = service.retrieve(period, period_call);
  // An empty list counts as delivered only under empty_report, and then only if a chunk answered;
  // one record is enough in either mode.
  const bool delivered =
      retrieval && (!retrieval->records.empty() || (empty_answers == EmptyAnswers::empty_report &&
                                                    retrieval->any_chunk_answered()));
  if (!delivered) {
    messages.print({{"Could not retrieve any shift data for this period.", Style::yellow}});
    return std::nullopt;
  }
  hide_secrets_in(retrieval->records, service.client().session_token().value_or(""), password);
  return retrieval;
}

WorkDaysOutcome fetch_work_days(ServiceSession& service, Console& messages, const Period& period,
                                std::string_view password, EmptyAnswers empty_answers,
                                Instant now) {
  std::optional<ShiftRetrieval> retrieval =
      retrieve_records(service, messages, period, password, empty_answers);
  WorkDaysOutcome outcome;
  // The kind is still its default, nothing_retrieved, and retrieve_records has already printed the
  // note.
  if (!retrieval) return outcome;
  const ShiftReadings readings =
      read_shifts(retrieval->records, calendar_date(period.start), calendar_date(period.end), now);
  // This assigns the whole coverage, so the two counts from the readings have to follow it.
  outcome.coverage = coverage_of(*retrieval);
  outcome.coverage.undated = readings.undated;
  outcome.coverage.negative = readings.negative;
  outcome.days = build_work_days(readings);
  outcome.planned = planned_shifts(readings);
  outcome.absent = absence_days(readings);
  // Tested last, so that an outcome without worked days still carries its coverage, planned shifts
  // and absences.
  if (outcome.days.empty()) {
    messages.print({{"No work records found for this period.", Style::yellow}});
    outcome.kind = WorkDaysOutcome::Kind::nothing_counted;
    return outcome;
  }
  outcome.kind = WorkDaysOutcome::Kind::counted;
  return outcome;
}

void print_reading_notes(Console& console, const ReportCoverage& coverage) {
  if (auto line = undated_line(coverage.undated)) console.print(*line);
  if (auto line = negative_line(coverage.negative)) console.print(*line);
}

}  // namespace korvani
