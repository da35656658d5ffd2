/*
 * Signs in to the service without prompting, fixes the moment and the period the report is for,
 * and hands both with the session to the output code.
 */
#include "app/shifts_command/shifts_command.h"

#include <utility>

#include "app/process/time_zone.h"
#include "app/shifts_command/shifts_command_output.h"

namespace korvani {

ExitStatus run_shifts_command(const ShiftsCommandOptions& options, const GivenCredentials& given,
                              ClientSettings settings, const CommandStreams& io, const Clock& now) {
  ServiceSession service(std::move(settings), io.messages, ConsoleReporter::SignInWords::report);
  const auto password = sign_in_without_prompt(service, given, options.password_stdin, io,
                                               "korvani shifts", HelpTopic::shifts);
  // The error of a failed sign-in is already the exit status to return.
  if (!password) return password.error();
  // The clock is read once, so that the period and the report's `now` rest on the same moment.
  const LocalDateTime local = now();
  const ShiftsCommandRequest request{
      .period = resolve_period(options.period, local, Reach::whole),
      .format = options.format,
      .zone = local_zone_name(),
      .now = local_instant(local),
      .account = calendar_account(service.client().employee_id(), given.email.value_or(""))};
  return print_shifts_command_output(service, request, *password, io.messages, io.output);
}

}  // namespace korvani
