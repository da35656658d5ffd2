/*
 * Runs one report without a prompt: it signs the session in, fixes the period and instant from the
 * clock, and lets the output step decide the exit status.
 */
#include "app/report_command/report_command.h"

#include <utility>

#include "app/process/time_zone.h"
#include "app/report_command/report_command_output.h"

namespace korvani {

ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              ClientSettings settings, const ReportStreams& io, const Clock& now) {
  ServiceSession service(std::move(settings), io.messages, ConsoleReporter::SignInWords::report);
  const auto password = sign_in_without_prompt(service, given, options.password_stdin, io,
                                               "the report", HelpTopic::report);
  // The failure is already explained on io.messages, so only its status is passed on.
  if (!password) return password.error();
  // One reading after sign-in serves both the period and .now, so the two agree even around
  // midnight.
  const LocalDateTime local = now();
  const ReportCommandRequest report{.period = resolve_period(options.period, local),
                                    .format = options.format,
                                    .by = options.by,
                                    .zone = local_zone_name(),
                                    .order = options.order,
                                    .now = local_instant(local)};
  return print_report_command_output(service, report, *password, io.messages, io.output);
}

}  // namespace korvani
