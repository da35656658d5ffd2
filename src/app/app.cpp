#include "app/app.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/help_text.h"
#include "app/menu/menu_program.h"
#include "app/process/credentials.h"
#include "app/process/env_file.h"
#include "app/process/environment.h"
#include "app/process/out_of_memory.h"
#include "app/process/process_setup.h"
#include "app/process/replaced_file.h"
#include "app/process/time_zone.h"
#include "app/profile_command.h"
#include "app/report_command/report_command.h"
#include "app/service_session.h"
#include "app/service_settings.h"
#include "app/shifts_command/shifts_command.h"
#include "client/korvani_client.h"
#include "terminal/console.h"
#include "terminal/interrupt.h"
#include "terminal/prompt.h"
#include "terminal/terminal_caps.h"
#include "terminal/ui.h"
#include "util/version.h"

namespace korvani {
namespace {

// "korvani: cannot write {what}: {why}".
std::string cannot_write(std::string_view what, std::string_view why) {
  return "korvani: cannot write " + std::string(what) + ": " + std::string(why);
}

// The same for output that cannot be written; `what` is "the report" (the menu's output too),
// "the shift list" or "the profile".
std::string cannot_write(int error, std::string_view what = "the report") {
  return cannot_write(what, std::strerror(error));
}

// How the program ends when its output could not be written. A reader that has gone (a
// closed pipe): nothing more could be shown, so it ends quietly. A full disk or a broken
// device: a report that was not written must not pass for one.
ExitStatus failed_output_status(int error) {
  return error == EPIPE ? ExitStatus::ok : ExitStatus::write_failed;
}

// The program's status once a run that wrote to `output` has ended: the run's own, unless a
// write to `output` failed, which then decides it (and is said on standard error, plainly).
ExitStatus final_status(ExitStatus run, const Console& output,
                        std::string_view what = "the report") {
  const int error = output.write_error();
  if (error == 0) return run;
  if (error != EPIPE) {
    Console(stderr, ConsoleOptions{}).write_raw(cannot_write(error, what) + "\n");
  }
  return failed_output_status(error);
}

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

// The consoles: the program's output on standard output or in a file (--output), whose failed
// writes end the work and decide the status, and its messages on standard error, which are
// dropped when they cannot be written (a log reader that died must not lose the report or
// change its status).
enum class Stream { output, file, messages };

// What a console on `stream` may do, from the terminal's abilities. A file takes data: no
// styles, no terminal control.
ConsoleOptions console_options(const TerminalCaps& caps, Stream stream) {
  if (stream == Stream::file) return {.unicode = caps.unicode};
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
  ServiceSession service(std::move(*settings), console);
  // Keys one by one, with the cursor moved, only where the terminal can take it.
  Prompter prompter(STDIN_FILENO, console,
                    caps.stdin_tty && caps.stdout_tty && caps.cursor_control);
  Ui ui{console, prompter};
  return final_status(run_menu_program(service, ui, given, local_now), console);
}

// A command for scripts, `run`, writing its output alone to `output`: the credentials at hand
// and the service's settings are read first. `what` names the output; the TZ note is given
// when it shows dates.
template <class Run>
ExitStatus run_with_output(const TerminalCaps& caps, Console& messages, Console& output,
                           std::string_view what, Run& run) {
  if (what != "the profile") note_unknown_tz(messages);
  const GivenCredentials given = read_credentials(messages);
  auto settings = service_settings();
  if (!settings) {
    messages.print({{settings.error(), Style::red}});
    return ExitStatus::usage;
  }
  const CommandStreams io{messages, output, std::cin, caps.stdin_tty};
  return run(given, std::move(*settings), io);
}

// Why a file was kept after a run that ended with `run`, not ok.
std::string kept_reason(ExitStatus run) {
  switch (run) {
    case ExitStatus::login_failed:
      return "the sign-in failed";
    case ExitStatus::usage:
      return "nothing was asked of the service";
    case ExitStatus::nothing_retrieved:
      return "nothing could be retrieved";
    case ExitStatus::incomplete:
      return "a part of the period could not be retrieved";
    case ExitStatus::ok:
    case ExitStatus::write_failed:
      break;
  }
  return "the run did not end whole";
}

// The status once a run that wrote to `file` through `output` has ended: the file takes the
// output only when the run ended whole (and left as it is when that says the same but for its
// lines that begin with `stamp`); otherwise it is kept as it was, which one line says, with why.
ExitStatus finish_file(ReplacedFile& file, ExitStatus run, const Console& output, Console& messages,
                       std::string_view what, std::string_view stamp) {
  std::string why;
  ExitStatus status = ExitStatus::write_failed;
  if (const int error = output.write_error(); error != 0) {
    why = std::string(what) + " could not be written: " + std::strerror(error);
  } else if (run != ExitStatus::ok) {
    why = kept_reason(run);
    status = run;
  } else if (auto committed = file.commit(stamp); !committed) {
    why = std::string(what) + " could not be written: " + committed.error();
  } else {
    return ExitStatus::ok;
  }
  messages.print({{"korvani: kept " + file.path() + " as it was: " + why, Style::red}});
  return status;
}

// `run` with its output into the file at `path`, which it replaces only when whole and
// changed but for the lines that begin with `stamp`. A file that cannot be made there is said
// before anything is sent.
template <class Run>
ExitStatus run_into_file(const std::string& path, std::string_view stamp, const TerminalCaps& caps,
                         Console& messages, std::string_view what, Run& run) {
  ReplacedFile file;
  if (auto opened = file.open(path); !opened) {
    messages.print({{cannot_write(path, opened.error()), Style::red}});
    return ExitStatus::write_failed;
  }
  Console output(file.stream(), console_options(caps, Stream::file));
  const ExitStatus status = run_with_output(caps, messages, output, what, run);
  return finish_file(file, status, output, messages, what, stamp);
}

// A command for scripts, `run`, with its output alone on standard output, or in the file
// `output_file` names (kept as it is when only its lines that begin with `stamp` would change);
// what cannot be written decides the status.
template <class Run>
ExitStatus run_script_command(const StandardStreams& streams, std::string_view what,
                              const std::optional<std::string>& output_file, Run run,
                              std::string_view stamp = {}) {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console messages(stderr, console_options(caps, Stream::messages));
  if (output_file) return run_into_file(*output_file, stamp, caps, messages, what, run);
  if (streams.stdout_closed) {
    // Nowhere to write the output: say so before anything is sent.
    messages.print({{cannot_write(EBADF, what), Style::red}});
    return failed_output_status(EBADF);
  }
  Console output(stdout, console_options(caps, Stream::output));
  return final_status(run_with_output(caps, messages, output, what, run), output, what);
}

ExitStatus run_report(const ReportCommandOptions& options, const StandardStreams& streams) {
  return run_script_command(
      streams, "the report", options.output,
      [&](const GivenCredentials& given, ClientSettings settings, const CommandStreams& io) {
        return run_report_command(options, given, std::move(settings), io, local_now);
      });
}

ExitStatus run_shifts(const ShiftsCommandOptions& options, const StandardStreams& streams) {
  // A calendar's DTSTAMP lines change on every run: alone, they are no reason to replace the
  // file, which a synced folder would then upload every hour.
  const std::string_view stamp = options.format == ShiftsFormat::ics ? "DTSTAMP" : "";
  return run_script_command(
      streams, "the shift list", options.output,
      [&](const GivenCredentials& given, ClientSettings settings, const CommandStreams& io) {
        return run_shifts_command(options, given, std::move(settings), io, local_now);
      },
      stamp);
}

ExitStatus run_profile(const ProfileCommandOptions& options, const StandardStreams& streams) {
  return run_script_command(
      streams, "the profile", std::nullopt,
      [&](const GivenCredentials& given, ClientSettings settings, const CommandStreams& io) {
        return run_profile_command(options.password_stdin, given, std::move(settings), io);
      });
}

ExitStatus print_text(const std::string& text) {
  Console output(stdout, ConsoleOptions{});
  output.write_raw(text);
  return final_status(ExitStatus::ok, output);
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
