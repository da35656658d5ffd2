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
  if (outcome.kind != ReportOutcome::Kind::counted) return;
  ui.console.print_lines(
      render_table(worked_days_table(outcome.days),
                   {.max_width = ui.console.width(), .unicode = ui.console.unicode()}));
  ui.console.print_lines(statistics_lines(outcome.days, *period));
}

}  // namespace korvani
