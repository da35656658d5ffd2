#include "app/menu/menu_program.h"

#include "app/menu/menu.h"
#include "app/process/password_command.h"
#include "app/session/sign_in.h"

namespace korvani {
namespace {

// A credential at hand, else the answer to `ask`; no value when not given.
template <typename Ask>
std::optional<std::string> credential(const std::optional<std::string>& given, Ask ask) {
  if (given) return given;
  auto answer = ask();
  if (answer && answer->empty()) return std::nullopt;
  return answer;
}

// The password at hand, else the password command's, if it gives one.
std::optional<std::string> password_at_hand(const GivenCredentials& given, Console& console) {
  if (given.password || !given.password_command) return given.password;
  Result<std::string> result =
      run_password_command(*given.password_command, given.password_command_name,
                           password_command_limit(), CommandTerminal::lent_in_foreground);
  if (!result) {
    console.print({{"korvani: " + result.error(), Style::red}});
    return std::nullopt;
  }
  return std::move(*result);
}

}  // namespace

ExitStatus run_menu_program(ServiceSession& service, Ui& ui, const GivenCredentials& given,
                            const Clock& now) {
  ui.console.print({{"Welcome to Korvani CLI", Style::bold_blue}});
  // No one sees what follows: nothing is asked, run or sent.
  if (!ui.console.writable()) return ExitStatus::write_failed;
  // Both are asked for before either is checked, as a user expects of a sign-in form.
  auto email = credential(given.email, [&] { return ui.prompter.text("Email:"); });
  auto password = credential(password_at_hand(given, ui.console),
                             [&] { return ui.prompter.password("Password:"); });
  if (!email || !password) return ExitStatus::ok;
  // The reporter has said why, in the menu's words.
  if (!sign_in(service.client(), *email, *password, ui.console)) return ExitStatus::login_failed;
  ui.console.print({{"Login successful!", Style::bold_green}});
  menu(service, ui, now, *password);
  return ExitStatus::ok;
}

}  // namespace korvani
