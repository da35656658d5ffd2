/*
 * Carries a command from its settings to its exit status. run_configured detects the terminal,
 * loads the settings and hands both to the function it is given. run_script_command, working from
 * such a base, opens the output, builds the transport, runs the command and lets the output settle
 * the final status. Failing to load the settings or open the output returns before the run starts.
 */
#include "app/commands/command_run.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <utility>

#include "app/command_line/command_line.h"
#include "app/commands/command_output.h"
#include "app/process/environment.h"
#include "app/process/pager.h"
#include "app/process/time_zone.h"
#include "app/session/service_settings.h"
#include "app/settings/run_settings.h"
#include "client/curl_transport.h"

namespace korvani {
namespace {

// `run` with the service's settings, read first, and the one transport of the run.
ExitStatus run_with_settings(const RunBase& base, const ScriptCommand& command,
                             const ScriptRun& run, Console& output) {
  if (command.shows_dates) note_unknown_tz(base);
  auto service = service_settings(base.settings);
  if (!service) {
    base.messages.print({{service.error(), Style::red}});
    return ExitStatus::usage;
  }
  // Lives on this frame and is lent to `run` by reference, so nothing `run` leaves behind may
  // still use it.
  CurlTransport transport(std::move(service->http));
  return run(given_credentials(base.settings), transport, std::move(service->client),
             CommandStreams{base.messages, output, std::cin, base.caps.stdin_tty});
}

}  // namespace

// The two streams are judged apart: with standard output piped and standard error on a terminal,
// messages can keep cursor control while the output has none.
ConsoleOptions console_options(const TerminalCaps& caps, Stream stream) {
  const bool output = stream == Stream::output;
  const bool tty = output ? caps.stdout_tty : caps.stderr_tty;
  return {.color = output ? caps.stdout_color : caps.stderr_color,
          .terminal = tty,
          .cursor_control = tty && caps.cursor_control,
          .unicode = caps.unicode,
          .input_fd = caps.stdin_tty ? STDIN_FILENO : -1};
}

ExitStatus run_configured(const std::optional<std::string>& account,
                          const std::function<ExitStatus(const RunBase&)>& run) {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console messages(stderr, console_options(caps, Stream::messages));
  const auto settings = load_settings(account, messages);
  if (!settings) {
    messages.print({{settings.error(), Style::red}});
    return ExitStatus::usage;
  }
  return run({caps, messages, *settings});
}

void note_unknown_tz(const RunBase& base) {
  if (base.settings[SettingKey::time_zone].origin == Origin::file) return;
  if (const auto note = unknown_tz_note()) base.messages.print({{*note, Style::yellow}});
}

ExitStatus run_script_command(const RunBase& base, const StandardStreams& streams,
                              const ScriptCommand& command, const ScriptRun& run) {
  // Opened before the service's settings are read, so an output that cannot be written ends the
  // command with no transport made.
  auto output = CommandOutput::open(
      command.output_file, command.what, streams, console_options(base.caps, Stream::output),
      base.messages, command.pageable && base.caps.stdout_tty ? &base.caps : nullptr);
  if (!output) return output.error();
  const ExitStatus status = run_with_settings(base, command, run, output->console());
  // Needed after a failed run too: it writes out held text, and for a file it makes an
  // `incomplete` run leave the old one in place.
  return output->finish(status, base.messages, command.stamp);
}

ExitStatus print_text(const std::string& text) {
  Console output(stdout, ConsoleOptions{});
  output.write_raw(text);
  return output_status(ExitStatus::ok, output, "the report");
}

ExitStatus print_paged_text(const std::string& text, bool no_pager) {
  // With `no_pager` the terminal is not even examined; false from page_if_taller means the text is
  // still to be printed.
  if (!no_pager && page_if_taller(text, detect_terminal(terminal_environment()))) {
    return ExitStatus::ok;
  }
  return print_text(text);
}

ExitStatus usage_error(const std::string& message, Command command) {
  Console messages(stderr, {.color = detect_terminal(terminal_environment()).stderr_color});
  messages.print_lines(usage_error_lines(message, command));
  return ExitStatus::usage;
}

}  // namespace korvani
