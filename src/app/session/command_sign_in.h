#pragma once
// Signing in for the commands a script runs (`korvani report`, `korvani profile`): with the
// credentials at hand (environment, .env, standard input, the password command), never a
// prompt.

#include <expected>
#include <istream>
#include <string>
#include <string_view>

#include "app/command_line/command_table.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/session/service_session.h"
#include "terminal/console.h"

namespace korvani {

struct CommandStreams {
  Console& messages;    // standard error: every message and the status indicator
  Console& output;      // standard output: the command's result alone
  std::istream& input;  // where --password-stdin reads
  bool input_is_terminal = false;
};

// Signs `service` in with `given` (the password from io.input instead with `password_stdin`,
// from the password command when there is none). The password the service took, or the
// status to end with, already explained on io.messages: usage (credentials missing, the
// message naming them and saying that `command` does not ask, with the hint to `topic`'s help;
// or their source failed) or login_failed.
std::expected<std::string, ExitStatus> sign_in_without_prompt(
    ServiceSession& service, const GivenCredentials& given, bool password_stdin,
    const CommandStreams& io, std::string_view command, Command topic);

}  // namespace korvani
