/*
 * Turns raw options into a list of shifts and an exit status. shifts_run checks the command line
 * at once and hands back a function; that function reads the options again with the settings
 * file's defaults filled in, then starts the listing. The listing checks the period against the
 * clock, signs in, and fixes the period from a second reading of the clock. A failure at one of
 * these steps is returned at once, so the later ones can rely on what came before.
 */
#include "app/commands/shifts_command.h"

#include <utility>
#include <vector>

#include "app/command_line/option_values.h"
#include "app/commands/command_period.h"
#include "app/commands/command_run.h"
#include "app/commands/shifts_command_output.h"
#include "app/process/time_zone.h"
#include "app/settings/file_defaults.h"

namespace korvani {
namespace {

// The one table serves both --format and the matching of --output names, so the two accept the
// same formats.
constexpr Named<ShiftsFormat> kFormats[] = {{"table", ShiftsFormat::table},
                                            {"csv", ShiftsFormat::csv},
                                            {"json", ShiftsFormat::json},
                                            {"ics", ShiftsFormat::ics}};
constexpr Named<ShiftStatus> kStatuses[] = {{"worked", ShiftStatus::worked},
                                            {"planned", ShiftStatus::planned},
                                            {"absent", ShiftStatus::absent},
                                            {"not-worked", ShiftStatus::not_worked}};
constexpr Named<RowOrder> kOrders[] = {{"oldest", RowOrder::oldest_first},
                                       {"newest", RowOrder::newest_first}};

// Every data extension is a format of the list: never called.
std::string no_such_form(const std::string& file) { return "No format for " + file; }

// The shift list as `asked`, with the settings of `base`.
ExitStatus run_shifts(const Result<ShiftsCommandOptions>& asked, const RunBase& base,
                      const StandardStreams& streams) {
  if (!asked) return usage_error(asked.error(), Command::shifts);
  // The callback below borrows `options` by reference, so it may run only while this call lasts.
  const ShiftsCommandOptions& options = *asked;
  // A calendar's DTSTAMP lines change on every run: alone, they are no reason to replace
  // the file, which a synced folder would then upload every hour.
  const std::string_view stamp = options.format == ShiftsFormat::ics ? "DTSTAMP" : "";
  return run_script_command(
      base, streams,
      {.what = "the shift list",
       .shows_dates = true,
       .output_file = options.output,
       .stamp = stamp,
       .pageable = options.format == ShiftsFormat::table && !options.no_pager},
      [&](const GivenCredentials& given, Transport& transport, ClientSettings settings,
          const CommandStreams& io) {
        // local_now is passed on uncalled: run_shifts_command reads the clock itself, once before
        // sign-in and once after.
        return run_shifts_command(options, given, transport, std::move(settings), io, local_now);
      });
}

}  // namespace

Result<ShiftsCommandOptions> shifts_options(const RawOptions& raw) {
  ShiftsCommandOptions shifts;
  shifts.password_stdin = raw.flag("--password-stdin");
  shifts.no_pager = raw.flag("--no-pager");
  // The result has three cases: an error ends the reading, so the first bad option is the one
  // reported; an absent option keeps the default from ShiftsCommandOptions; a value replaces it.
  const auto period = read_period(raw, Command::shifts);
  if (!period) return failure(period.error());
  shifts.period = period->value_or(shifts.period);
  const auto format = read_named<ShiftsFormat>(raw, "--format", Command::shifts, kFormats);
  if (!format) return failure(format.error());
  const auto hours = read_hours_format(raw, Command::shifts);
  if (!hours) return failure(hours.error());
  const auto statuses = read_named_list<ShiftStatus>(raw, "--status", Command::shifts, kStatuses);
  if (!statuses) return failure(statuses.error());
  // Without --status the loop has nothing to go through and the filter stays as it was built,
  // which lists every status. With "worked,absent" it keeps those two.
  for (const ShiftStatus status : statuses->value_or(std::vector<ShiftStatus>{})) {
    shifts.statuses.keep(status);
  }
  const auto order = read_named<RowOrder>(raw, "--order", Command::shifts, kOrders);
  if (!order) return failure(order.error());
  shifts.order = order->value_or(shifts.order);
  auto output = read_output_file(raw);
  if (!output) return failure(output.error());
  // Must be set before fit_output_name, which weighs this format against the file name. With
  // --output plan.ics and no --format the result is ics; with --format csv beside that name the
  // options are refused.
  shifts.format = format->value_or(shifts.format);
  shifts.hours = *hours;
  shifts.output = std::move(*output);
  const auto fitted =
      fit_output_name<ShiftsFormat>(raw, shifts.output, kFormats, shifts.format, no_such_form);
  if (!fitted) return failure(fitted.error());
  shifts.format = *fitted;
  return shifts;
}

Result<CommandRun> shifts_run(const RawOptions& raw) {
  // What the command line asks is checked before the settings are read.
  if (auto options = shifts_options(raw); !options) return failure(options.error());
  // `raw` is captured by copy because the returned function runs after this call has ended, when
  // the caller's object may be gone.
  return [raw](const StandardStreams& streams) {
    return run_configured(account_option(raw), [&](const RunBase& base) {
      // The options are read a second time because the defaults can bring in values the first
      // check did not see. An error among them becomes a usage error in run_shifts.
      return run_shifts(shifts_options(with_file_defaults(raw, Command::shifts, base.settings)),
                        base, streams);
    });
  };
}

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
                                               "korvani shifts", Command::shifts);
  if (!password) return password.error();
  // One reading serves both the period and `.now`, so the two cannot disagree. If this month is
  // asked for at 23:59 on 31 January and sign-in ends after midnight, the list is February's.
  const LocalDateTime local = now();
  const auto period = command_period(options.period, local, Reach::whole, io.messages);
  if (!period) return period.error();
  // Built only after sign-in, since the employee id that names the calendar's account comes from
  // the signed-in client; the e-mail is the fallback.
  const ShiftsCommandRequest request{
      .period = *period,
      .format = options.format,
      .statuses = options.statuses,
      .order = options.order,
      .zone = local_zone_name(),
      .now = local_instant(local),
      .hours = options.hours,
      .account = calendar_account(service.client().employee_id(), given.email.value_or(""))};
  return print_shifts_command_output(service, request, *password, io.messages, io.output);
}

}  // namespace korvani
