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
#include "app/console_reporter.h"
#include "app/credentials.h"
#include "app/env_file.h"
#include "app/environment.h"
#include "app/exit_status.h"
#include "app/menu.h"
#include "app/process_setup.h"
#include "app/regular_file.h"
#include "app/report_mode.h"
#include "app/sign_in.h"
#include "client/base_url.h"
#include "client/korvani_client.h"
#include "terminal/console.h"
#include "terminal/interrupt.h"
#include "terminal/prompt.h"
#include "terminal/terminal_caps.h"
#include "terminal/ui.h"
#include "util/version.h"

namespace korvani {
namespace {

// Output that could not be written ends the program with this status (see Console).
constexpr int kWriteFailed = static_cast<int>(ExitStatus::write_failed);

// The service address and trust store, or a reason to refuse them.
std::optional<ClientSettings> client_settings(Console& console) {
  ClientSettings settings;
  if (auto url = filled_env("KORVANI_BASE_URL")) {
    CheckedBaseUrl checked = check_base_url(*url);
    if (!checked.url) {
      console.print({{"KORVANI_BASE_URL: " + checked.error, Style::red}});
      return std::nullopt;
    }
    settings.base_url = std::move(*checked.url);
  }
  if (auto ca = filled_env("SSL_CERT_FILE")) {
    // Checked here: libcurl would wait on a FIFO for ever, and a missing file would read as
    // a failed sign-in.
    if (const std::string problem = regular_file_problem(ca->c_str()); !problem.empty()) {
      console.print({{"SSL_CERT_FILE: cannot use " + *ca + ": " + problem, Style::red}});
      return std::nullopt;
    }
    settings.http.ca_file = *ca;
  }
  // Knobs for the benchmarks and tests only: a fresh connection per call, shorter time-outs.
  settings.http.reuse_connections = !filled_env("KORVANI_BENCH_NO_REUSE");
  if (auto scale = filled_env("KORVANI_TEST_TIMEOUT_SCALE")) {
    const double value = std::strtod(scale->c_str(), nullptr);
    if (value > 0 && value <= 1) settings.http.timeout_scale = value;
  }
  return settings;
}

// A credential at hand, else the answer to `ask`; no value when not given.
template <typename Ask>
std::optional<std::string> credential(const std::optional<std::string>& given, Ask ask) {
  if (given) return given;
  auto answer = ask();
  if (answer && answer->empty()) return std::nullopt;
  return answer;
}

ExitStatus sign_in_and_serve(KorvaniClient& client, const ConsoleReporter& reporter, Ui& ui,
                             const GivenCredentials& given) {
  ui.console.print({{"Welcome to Korvani CLI", Style::bold_blue}});
  // Both are asked for before either is checked, as a user expects of a sign-in form.
  auto email = credential(given.email, [&] { return ui.prompter.text("Email:"); });
  auto password = credential(given.password, [&] { return ui.prompter.password("Password:"); });
  if (!email || !password) return ExitStatus::ok;
  if (!sign_in(client, *email, *password, ui.console)) return ExitStatus::login_failed;
  ui.console.print({{"Login successful!", Style::bold_green}});
  menu(client, reporter, ui, local_now);
  return ExitStatus::ok;
}

// The credentials of the environment and of .env, with the notes about .env on `messages`.
GivenCredentials read_credentials(Console& messages) {
  const EnvFile file = read_env_file(".env");
  for (const std::string& note : env_file_notes(file)) messages.print({{note, Style::dim}});
  return given_credentials(file);
}

ExitStatus run_interactive() {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console errors(stderr, caps.stderr_color, caps.stderr_tty);
  const GivenCredentials given = read_credentials(errors);
  Console console(stdout, caps.stdout_color, caps.stdout_tty, kWriteFailed);
  auto settings = client_settings(console);
  if (!settings) return ExitStatus::usage;
  ConsoleReporter reporter(console);
  KorvaniClient client(std::move(*settings), reporter);
  Prompter prompter(STDIN_FILENO, console, caps.stdin_tty && caps.stdout_tty);
  Ui ui{console, prompter};
  return sign_in_and_serve(client, reporter, ui, given);
}

// The report alone on standard output; everything else, the sign-in included, on standard error.
ExitStatus run_report(const ReportOptions& options, const StandardStreams& streams) {
  const TerminalCaps caps = detect_terminal(terminal_environment());
  Console messages(stderr, caps.stderr_color, caps.stderr_tty);
  if (streams.stdout_closed) {
    // Nowhere to write the report: say so before anything is sent.
    messages.print(
        {{"korvani: cannot write the report: " + std::string(std::strerror(EBADF)), Style::red}});
    return ExitStatus::write_failed;
  }
  const GivenCredentials given = read_credentials(messages);
  Console output(stdout, caps.stdout_color, caps.stdout_tty, kWriteFailed);
  auto settings = client_settings(messages);
  if (!settings) return ExitStatus::usage;
  const ReportStreams io{messages, output, std::cin, caps.stdin_tty};
  return run_report_mode(options, given, std::move(*settings), io, local_now);
}

ExitStatus print_text(const std::string& text) {
  Console(stdout, false, false, kWriteFailed).write_raw(text);
  return ExitStatus::ok;
}

ExitStatus usage_error(const std::string& message) {
  Console messages(stderr, detect_terminal(terminal_environment()).stderr_color, false);
  messages.print_lines(usage_error_lines(message));
  return ExitStatus::usage;
}

ExitStatus dispatch(const ParsedCommandLine& parsed, const StandardStreams& streams) {
  if (!parsed.command) return usage_error(parsed.error);
  switch (parsed.command->mode) {
    case Mode::help:
      return print_text(usage_text());
    case Mode::version:
      return print_text("korvani " + std::string(version()) + "\n");
    case Mode::report:
      return run_report(parsed.command->report, streams);
    case Mode::interactive:
      break;
  }
  return run_interactive();
}

}  // namespace

int run(int argc, char** argv) {
  // Before anything opens a descriptor or holds a secret.
  const StandardStreams streams = secure_process_start();
  // Before any output, --help and --version included: a closed pipe must not kill us.
  install_interrupt_handlers();
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  return static_cast<int>(dispatch(parse_command_line(args), streams));
}

}  // namespace korvani
