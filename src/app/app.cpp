#include "app/app.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/command_line/help_text.h"
#include "app/commands/command_output.h"
#include "app/commands/profile_command.h"
#include "app/commands/report_command.h"
#include "app/commands/shifts_command.h"
#include "app/exit_status.h"
#include "app/menu/menu_program.h"
#include "app/process/credentials.h"
#include "app/process/env_file.h"
#include "app/process/environment.h"
#include "app/process/out_of_memory.h"
#include "app/process/process_setup.h"
#include "app/process/time_zone.h"
#include "app/session/service_session.h"
#include "app/session/service_settings.h"
#include "client/curl_transport.h"
#include "client/korvani_client.h"
#include "terminal/console.h"
#include "terminal/interrupt.h"
#include "terminal/prompt.h"
#include "terminal/terminal_caps.h"
#include "terminal/ui.h"
#include "util/version.h"

namespace korvani {
namespace {

// The credentials of the environment and of .env, with the notes about .env on `messages`.
GivenCredentials read_credentials(Console& messages) {
  const EnvFile file = read_env_file(".env");
  for (const std::string& note : env_file_notes(file)) messages.print({{note, Style::dim}});
  return given_credentials(file);
}

// A TZ the C library cannot read silently counts every day in UTC: say so before any date.
void note_unknown_tz(Console& messages) {
  if (const auto note = unknown_tz_note()) messages.print({{*note, Style::yellow}});
}

// The consoles: the program's output on standard output, whose failed writes end the work and
// decide the status, and its messages on standard error, which are dropped when they cannot
// be written (a log reader that died must not lose the report or change its status).
enum class Stream { output, messages };

// What a console on `stream` may do, from the terminal's abilities.
ConsoleOptions console_options(const TerminalCaps& caps, Stream stream) {
  const bool output = stream == Stream::output;
  const bool tty = output ? caps.stdout_tty : caps.stderr_tty;
  return {.color = output ? caps.stdout_color : caps.stderr_color,
          .terminal = tty,
          .cursor_control = tty && caps.cursor_control,
          .unicode = caps.unicode,
          .input_fd = caps.stdin_tty ? STDIN_FILENO : -1};
}

ExitStatus run_interactive() {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console errors(stderr, console_options(caps, Stream::messages));
  note_unknown_tz(errors);
  const GivenCredentials given = read_credentials(errors);
  Console console(stdout, console_options(caps, Stream::output));
  auto settings = service_settings();
  if (!settings) {
    console.print({{settings.error(), Style::red}});
    return ExitStatus::usage;
  }
  // The one transport of the run, handed down to every request the menu makes.
  CurlTransport transport(std::move(settings->http));
  ServiceSession service(transport, std::move(settings->client), console);
  // Keys one by one, with the cursor moved, only where the terminal can take it.
  Prompter prompter(STDIN_FILENO, console,
                    caps.stdin_tty && caps.stdout_tty && caps.cursor_control);
  Ui ui{console, prompter};
  return output_status(run_menu_program(service, ui, given, local_now), console, "the report");
}

// A command for scripts, beside how it runs.
struct ScriptCommand {
  std::string_view what;                   // names its result in messages: "the report"
  bool shows_dates;                        // a TZ that cannot be read is noted before it runs
  std::optional<std::string> output_file;  // --output, none for standard output
  std::string_view stamp = {};             // lines that alone are no reason to replace the file
};

// How a command for scripts runs, once the credentials at hand and the service's settings
// are read and the transport is made: its result alone on io.output, every message on
// io.messages.
using ScriptRun = std::function<ExitStatus(const GivenCredentials&, Transport&, ClientSettings,
                                           const CommandStreams&)>;

// `run` with the credentials at hand and the service's settings, read first, and the one
// transport of the run.
ExitStatus run_with_settings(const ScriptCommand& command, const ScriptRun& run,
                             const TerminalCaps& caps, Console& messages, Console& output) {
  if (command.shows_dates) note_unknown_tz(messages);
  const GivenCredentials given = read_credentials(messages);
  auto settings = service_settings();
  if (!settings) {
    messages.print({{settings.error(), Style::red}});
    return ExitStatus::usage;
  }
  CurlTransport transport(std::move(settings->http));
  return run(given, transport, std::move(settings->client),
             CommandStreams{messages, output, std::cin, caps.stdin_tty});
}

// A command for scripts with its result where `command` says (CommandOutput, checked before
// anything is sent), which with the run's status decides the program's.
ExitStatus run_script_command(const StandardStreams& streams, const ScriptCommand& command,
                              const ScriptRun& run) {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console messages(stderr, console_options(caps, Stream::messages));
  auto output = CommandOutput::open(command.output_file, command.what, streams,
                                    console_options(caps, Stream::output), messages);
  if (!output) return output.error();
  const ExitStatus status = run_with_settings(command, run, caps, messages, output->console());
  return output->finish(status, messages, command.stamp);
}

ExitStatus run_report(const ReportCommandOptions& options, const StandardStreams& streams) {
  return run_script_command(
      streams, {.what = "the report", .shows_dates = true, .output_file = options.output},
      [&](const GivenCredentials& given, Transport& transport, ClientSettings settings,
          const CommandStreams& io) {
        return run_report_command(options, given, transport, std::move(settings), io, local_now);
      });
}

ExitStatus run_shifts(const ShiftsCommandOptions& options, const StandardStreams& streams) {
  // A calendar's DTSTAMP lines change on every run: alone, they are no reason to replace the
  // file, which a synced folder would then upload every hour.
  const std::string_view stamp = options.format == ShiftsFormat::ics ? "DTSTAMP" : "";
  return run_script_command(streams,
                            {.what = "the shift list",
                             .shows_dates = true,
                             .output_file = options.output,
                             .stamp = stamp},
                            [&](const GivenCredentials& given, Transport& transport,
                                ClientSettings settings, const CommandStreams& io) {
                              return run_shifts_command(options, given, transport,
                                                        std::move(settings), io, local_now);
                            });
}

ExitStatus run_profile(const ProfileCommandOptions& options, const StandardStreams& streams) {
  return run_script_command(
      streams, {.what = "the profile", .shows_dates = false, .output_file = std::nullopt},
      [&](const GivenCredentials& given, Transport& transport, ClientSettings settings,
          const CommandStreams& io) {
        return run_profile_command(options.password_stdin, given, transport, std::move(settings),
                                   io);
      });
}

ExitStatus print_text(const std::string& text) {
  Console output(stdout, ConsoleOptions{});
  output.write_raw(text);
  return output_status(ExitStatus::ok, output, "the report");
}

ExitStatus usage_error(const std::string& message, HelpTopic topic) {
  Console messages(stderr, {.color = detect_terminal(terminal_environment()).stderr_color});
  messages.print_lines(usage_error_lines(message, topic));
  return ExitStatus::usage;
}

ExitStatus dispatch(const ParsedCommandLine& parsed, HelpTopic topic,
                    const StandardStreams& streams) {
  if (!parsed) return usage_error(parsed.error(), topic);
  switch (parsed->mode) {
    case Mode::help:
      return print_text(usage_text());
    case Mode::report_help:
      return print_text(report_usage_text());
    case Mode::version:
      return print_text("korvani " + std::string(version()) + "\n");
    case Mode::report:
      // A month or year still to come is refused before anything is asked or sent.
      if (auto now = check_not_future(parsed->report.period, local_now()); !now) {
        return usage_error(now.error(), topic);
      }
      return run_report(parsed->report, streams);
    case Mode::shifts_help:
      return print_text(shifts_usage_text());
    case Mode::shifts:
      return run_shifts(parsed->shifts, streams);
    case Mode::profile_help:
      return print_text(profile_usage_text());
    case Mode::profile:
      return run_profile(parsed->profile, streams);
    case Mode::interactive:
      break;
  }
  return run_interactive();
}

}  // namespace

int run(int argc, char** argv) {
  // Before anything opens a descriptor or holds a secret.
  const StandardStreams streams = secure_process_start();
  // Before any output, --help and --version included: every way out from here on cleans up.
  install_interrupt_handlers();
  end_cleanly_when_out_of_memory();
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  return static_cast<int>(dispatch(parse_command_line(args), help_topic(args), streams));
}

}  // namespace korvani
