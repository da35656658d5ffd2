/*
 * Asks for a period, fetches its work days and prints them as a table with one row per day, fitted
 * to the console's width and character set.
 */
#include "app/menu_report.h"

#include "app/period_prompt.h"
#include "app/report_pipeline.h"
#include "report/report_table.h"

namespace korvani {

void calculate_checkins(KorvaniClient& client, ConsoleReporter& reporter, Ui& ui,
                        const Clock& now) {
  const auto period = ask_period(ui, now);
  if (!period) return;
  const ReportOutcome outcome = fetch_work_days(client, reporter, ui.console, *period);
  // Other outcomes leave no days to tabulate, so the action ends without a table.
  if (outcome.kind != ReportOutcome::Kind::counted) return;
  ui.console.print_lines(
      table_report(outcome.days, Grouping::day, *period,
                   {.max_width = ui.console.width(), .unicode = ui.console.unicode()}));
}

}  // namespace korvani
