#include "app/commands/shifts_command.h"

#include <utility>

#include "app/commands/command_period.h"
#include "app/commands/shifts_command_output.h"
#include "app/process/time_zone.h"

namespace korvani {

ExitStatus run_shifts_command(const ShiftsCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const CommandStreams& io, const Clock& now) {
  // Refused before anything is sent, and again when the clock has passed the calendar's end
  // meanwhile.
  if (auto early = command_period(options.period, now(), Reach::whole, io.messages); !early) {
    return early.error();
  }
  ServiceSession service(transport, std::move(settings), io.messages,
                         ConsoleReporter::SignInWords::report);
  const auto password = sign_in_without_prompt(service, given, options.password_stdin, io,
                                               "korvani shifts", HelpTopic::shifts);
  if (!password) return password.error();
  const LocalDateTime local = now();
  const auto period = command_period(options.period, local, Reach::whole, io.messages);
  if (!period) return period.error();
  const ShiftsCommandRequest request{
      .period = *period,
      .format = options.format,
      .zone = local_zone_name(),
      .now = local_instant(local),
      .account = calendar_account(service.client().employee_id(), given.email.value_or(""))};
  return print_shifts_command_output(service, request, *password, io.messages, io.output);
}

}  // namespace korvani
