#include "app/session/command_sign_in.h"

#include <utility>

#include "app/command_line/command_line.h"
#include "app/process/password_command.h"
#include "app/process/password_line.h"
#include "app/session/sign_in.h"

namespace korvani {
namespace {

struct Credentials {
  std::string email;
  std::string password;
};

// Why the command cannot have credentials: a usage error, which the hint "Try 'korvani
// --help'." follows, or a password source that failed.
struct NoCredentials {
  std::string reason;
  bool usage_error = true;
};
using CredentialsResult = std::expected<Credentials, NoCredentials>;

std::unexpected<NoCredentials> usage_error(std::string reason) {
  return std::unexpected(NoCredentials{std::move(reason), true});
}
std::unexpected<NoCredentials> source_failed(std::string reason) {
  return std::unexpected(NoCredentials{std::move(reason), false});
}

// What is missing, named as the user must set it; "" when nothing is.
std::string missing_variables(bool email, bool password) {
  if (email && password) return "KORVANI_EMAIL and KORVANI_PASSWORD are";
  if (email) return "KORVANI_EMAIL is";
  if (password) return "KORVANI_PASSWORD is";
  return {};
}

// The first line of standard input, refused when a user would be typing it.
CredentialsResult with_password_from_input(std::string email, const CommandStreams& io) {
  // Typed at a terminal, the password would be echoed for anyone to see.
  if (io.input_is_terminal) {
    return usage_error("--password-stdin reads a pipe or a file, not a terminal.");
  }
  PasswordLine password = read_password_line(io.input);
  if (!password) {
    std::string why =
        "--password-stdin: " + password_fault_words(password.error(), "on standard input") + ".";
    // Nothing given is a usage error, followed by the hint to the help.
    if (password.error() == PasswordFault::none_given) return usage_error(std::move(why));
    return source_failed(std::move(why));
  }
  return Credentials{std::move(email), std::move(*password)};
}

// From the environment, .env or the settings file, the password from standard input when asked,
// else from the password command when there is none.
CredentialsResult command_credentials(const GivenCredentials& given, bool password_stdin,
                                      const CommandStreams& io, std::string_view command) {
  const bool password_found = password_stdin || given.password || given.password_command;
  const std::string missing = missing_variables(!given.email, !password_found);
  if (!missing.empty()) {
    return usage_error(missing + " not set (environment, .env or the settings file); " +
                       std::string(command) + " does not ask.");
  }
  if (password_stdin) return with_password_from_input(*given.email, io);
  if (given.password) return Credentials{*given.email, *given.password};
  Result<std::string> password =
      run_password_command(*given.password_command, given.password_command_name,
                           password_command_limit(), CommandTerminal::lent_in_foreground);
  if (!password) return source_failed(std::move(password.error()));
  return Credentials{*given.email, std::move(*password)};
}

}  // namespace

std::expected<std::string, ExitStatus> sign_in_without_prompt(
    ServiceSession& service, const GivenCredentials& given, bool password_stdin,
    const CommandStreams& io, std::string_view command, Command topic) {
  CredentialsResult result = command_credentials(given, password_stdin, io, command);
  if (!result) {
    if (result.error().usage_error) {
      io.messages.print_lines(usage_error_lines(result.error().reason, topic));
    } else {
      io.messages.print({{"korvani: " + result.error().reason, Style::red}});
    }
    return std::unexpected(ExitStatus::usage);
  }
  if (!sign_in(service.client(), result->email, result->password, io.messages)) {
    return std::unexpected(ExitStatus::login_failed);
  }
  return std::move(result->password);
}

}  // namespace korvani
