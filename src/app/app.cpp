#include "app/app.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/env_file.h"
#include "app/environment.h"
#include "app/exit_status.h"
#include "app/menu.h"
#include "client/base_url.h"
#include "client/korvani_client.h"
#include "terminal/console.h"
#include "terminal/interrupt.h"
#include "terminal/prompt.h"
#include "terminal/status_indicator.h"
#include "terminal/terminal_caps.h"
#include "terminal/ui.h"

namespace korvani {
namespace {

// The service address and trust store, or a reason to refuse them.
std::optional<ClientSettings> client_settings(Console& console) {
  ClientSettings settings;
  if (auto url = filled_env("KORVANI_BASE_URL")) {
    std::string problem;
    if (!check_base_url(*url, settings.base_url, problem)) {
      console.print({{"KORVANI_BASE_URL: " + problem, Style::red}});
      return std::nullopt;
    }
  }
  if (auto ca = filled_env("SSL_CERT_FILE")) settings.http.ca_file = *ca;
  // Knobs for the benchmarks and tests only: a fresh connection per call, shorter time-outs.
  settings.http.reuse_connections = !filled_env("KORVANI_BENCH_NO_REUSE");
  if (auto scale = filled_env("KORVANI_TEST_TIMEOUT_SCALE")) {
    const double value = std::strtod(scale->c_str(), nullptr);
    if (value > 0 && value <= 1) settings.http.timeout_scale = value;
  }
  return settings;
}

// A credential from the environment, else the answer to `ask`; no value when not given.
template <typename Ask>
std::optional<std::string> credential(const char* variable, Ask ask) {
  if (auto value = filled_env(variable)) return value;
  auto answer = ask();
  if (answer && answer->empty()) return std::nullopt;
  return answer;
}

ExitStatus sign_in_and_serve(KorvaniClient& client, Ui& ui) {
  ui.console.print({{"Welcome to Korvani CLI", Style::bold_blue}});
  // Both are asked for before either is checked, as a user expects of a sign-in form.
  auto email = credential("KORVANI_EMAIL", [&] { return ui.prompter.text("Email:"); });
  auto password = credential("KORVANI_PASSWORD", [&] { return ui.prompter.password("Password:"); });
  if (!email || !password) return ExitStatus::ok;
  bool signed_in = false;
  {
    StatusIndicator status(ui.console, "Logging in...", Style::bold_green);
    signed_in = client.login(*email, *password);
  }
  if (!signed_in) {
    ui.console.print({{"Login failed. Please check your credentials.", Style::bold_red}});
    return ExitStatus::login_failed;
  }
  ui.console.print({{"Login successful!", Style::bold_green}});
  menu(client, ui, local_now);
  return ExitStatus::ok;
}

}  // namespace

int run(int /*argc*/, char** /*argv*/) {
  load_env_file(".env");
  const TerminalCaps caps = detect_terminal();
  install_interrupt_handlers();
  Console console(stdout, caps.stdout_color, caps.stdout_tty);
  auto settings = client_settings(console);
  if (!settings) return static_cast<int>(ExitStatus::usage);
  KorvaniClient client(std::move(*settings), console);
  Prompter prompter(STDIN_FILENO, console, caps.stdin_tty && caps.stdout_tty);
  Ui ui{console, prompter};
  return static_cast<int>(sign_in_and_serve(client, ui));
}

}  // namespace korvani
