/*
 * Runs the menu action from question to printout: ask for a period, fetch its records, build the
 * worked days, print table and statistics. Each step needs the one before it, and
 * calculate_checkins stops at the first that yields nothing.
 */
#include "report/report_command.h"

#include <fmt/format.h>

#include "report/report_view.h"
#include "report/work_days.h"
#include "terminal/status_indicator.h"

namespace korvani {

std::optional<std::vector<Json>> fetch_shift_records(KorvaniClient& client, Console& console,
                                                     const Period& period) {
  // A local, so that it lives until the fetch in the return statement has finished.
  StatusIndicator status(console,
                         fmt::format("Fetching work history from {} to {}...",
                                     date_text(period.start), date_text(period.end)),
                         Style::bold_green);
  return client.get_employee_actual_shifts(period.start, period.end);
}

void calculate_checkins(KorvaniClient& client, Ui& ui, const Clock& now) {
  const auto period = ask_period(ui, now);
  if (!period) return;
  // A failed fetch and an empty one get the same note; records that yield no worked day get a
  // different one below.
  const auto records = fetch_shift_records(client, ui.console, *period);
  if (!records || records->empty()) {
    ui.console.print({{"Could not retrieve any shift data for this period.", Style::yellow}});
    return;
  }
  const WorkDays days =
      build_work_days(*records, calendar_date(period->start), calendar_date(period->end));
  if (days.empty()) {
    ui.console.print({{"No work records found for this period.", Style::yellow}});
    return;
  }
  ui.console.print_lines(render_table(worked_days_table(days), ui.console.width()));
  ui.console.print_lines(statistics_lines(days, *period));
}

}  // namespace korvani
