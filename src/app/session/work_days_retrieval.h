#pragma once
// One report from the service's records to what there is to show: shared by the menu's
// report and `korvani report`, which differ only in how they print the result; the records
// themselves (retrieve_records) also by `korvani shifts`.

#include <optional>
#include <string_view>

#include "app/session/service_session.h"
#include "report/coverage.h"
#include "report/period.h"
#include "report/work_days.h"
#include "terminal/console.h"

namespace korvani {

struct WorkDaysOutcome {
  enum class Kind {
    nothing_retrieved,  // no record came (see EmptyAnswers)
    nothing_counted,    // records came, or lists that were empty, but no worked day
    counted,            // `days` holds the worked days
  };
  Kind kind = Kind::nothing_retrieved;
  WorkDays days;
  ReportCoverage coverage;
  PlannedShifts planned;  // counted by the rules, but beginning after now: not in `days`
  AbsenceDays absent;     // the days with an absence record
};

// What lists that came back empty from every call are: nothing retrieved, as the menu says
// it, or an empty report, which is what a script wants to hear when there was no work.
enum class EmptyAnswers { nothing_retrieved, empty_report };

// The period's records through `service` (whose reporter shows the status line and the
// chunks' failure lines), with the session token and `password` hidden in them. None, said in
// yellow on `messages`, when no call delivered (see EmptyAnswers).
std::optional<ShiftRetrieval> retrieve_records(ServiceSession& service, Console& messages,
                                               const Period& period, std::string_view password,
                                               EmptyAnswers empty_answers,
                                               PeriodCall period_call = PeriodCall::as_a_repeat);

// Fetches the period's records through `service` (whose reporter shows the status line and
// the chunks' failure lines), hides the session token and `password` in them, builds the
// days worked by `now`, and prints the yellow note on `messages` when there is nothing to
// show. A period where no call delivered, or (menu) where nothing came, is nothing_retrieved.
WorkDaysOutcome fetch_work_days(ServiceSession& service, Console& messages, const Period& period,
                                std::string_view password, EmptyAnswers empty_answers, Instant now);

// The dim lines that count the records left out undated and those whose negative hours were
// read as none, when there are any.
void print_reading_notes(Console& console, const ReportCoverage& coverage);

}  // namespace korvani
