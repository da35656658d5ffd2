/*
 * Carries the report action from the question to the screen: the chosen period goes to
 * fetch_work_days, and a counted outcome becomes table lines for the pager or the console.
 */
#include "app/menu/work_days_view.h"

#include <string>

#include "app/menu/period_prompt.h"
#include "app/session/work_days_retrieval.h"
#include "report/report_table.h"

namespace korvani {

void calculate_checkins(ServiceSession& service, Ui& ui, const Clock& now,
                        std::string_view password) {
  const auto period = ask_period(ui, now);
  if (!period) return;
  // The clock is read again here, after the answer, so time spent at the prompt does not make it
  // stale.
  const WorkDaysOutcome outcome =
      fetch_work_days(service, ui.console, *period, password, EmptyAnswers::nothing_retrieved,
                      local_instant(now()));
  if (outcome.kind == WorkDaysOutcome::Kind::counted) {
    const auto lines =
        table_report(outcome.days, Grouping::day, *period, outcome.coverage, outcome.planned,
                     {.max_width = ui.console.width(), .unicode = ui.console.unicode()});
    std::string text;
    for (const auto& line : lines) text.append(ui.console.render(line)).push_back('\n');
    // The console prints the table when no pager is set or the pager returns false.
    if (!ui.page || !ui.page(text)) ui.console.print_lines(lines);
  }
  // Runs for outcomes without a table too, but not after a cancelled period.
  print_reading_notes(ui.console, outcome.coverage);
}

}  // namespace korvani
