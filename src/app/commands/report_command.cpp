#include "app/commands/report_command.h"

#include <utility>

#include "app/commands/command_period.h"
#include "app/commands/report_command_output.h"
#include "app/process/time_zone.h"

namespace korvani {

ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const ReportStreams& io, const Clock& now) {
  // Refused before anything is sent, and again when the clock has passed the calendar's end
  // meanwhile.
  if (auto early = command_period(options.period, now(), Reach::up_to_today, io.messages); !early) {
    return early.error();
  }
  ServiceSession service(transport, std::move(settings), io.messages,
                         ConsoleReporter::SignInWords::report);
  const auto password = sign_in_without_prompt(service, given, options.password_stdin, io,
                                               "the report", HelpTopic::report);
  if (!password) return password.error();
  const LocalDateTime local = now();
  const auto period = command_period(options.period, local, Reach::up_to_today, io.messages);
  if (!period) return period.error();
  const ReportCommandRequest report{.period = *period,
                                    .format = options.format,
                                    .by = options.by,
                                    .zone = local_zone_name(),
                                    .order = options.order,
                                    .now = local_instant(local)};
  return print_report_command_output(service, report, *password, io.messages, io.output);
}

}  // namespace korvani
