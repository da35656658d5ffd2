#include "app/menu/work_days_view.h"

#include "app/menu/period_prompt.h"
#include "app/session/work_days_retrieval.h"
#include "report/report_table.h"

namespace korvani {

void calculate_checkins(ServiceSession& service, Ui& ui, const Clock& now,
                        std::string_view password) {
  const auto period = ask_period(ui, now);
  if (!period) return;
  const WorkDaysOutcome outcome =
      fetch_work_days(service, ui.console, *period, password, EmptyAnswers::nothing_retrieved,
                      local_instant(now()));
  if (outcome.kind == WorkDaysOutcome::Kind::counted) {
    ui.console.print_lines(
        table_report(outcome.days, Grouping::day, *period, outcome.coverage, outcome.planned,
                     {.max_width = ui.console.width(), .unicode = ui.console.unicode()}));
  }
  print_reading_notes(ui.console, outcome.coverage);
}

}  // namespace korvani
