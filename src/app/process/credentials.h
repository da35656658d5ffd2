#pragma once
// The sign-in credentials that are at hand without asking anyone.

#include <optional>
#include <string>

namespace korvani {

struct Settings;

struct GivenCredentials {
  std::optional<std::string> email;
  std::optional<std::string> password;
  // Runs to give the password when none is set; from the environment or the settings file
  // only, since a command from a downloaded folder's .env would run code the user never chose.
  std::optional<std::string> password_command;
  // Where it was set, for its failures: the variable, or the key and its place in the file.
  std::string password_command_name = "KORVANI_PASSWORD_COMMAND";
};

// The e-mail, the password and the password command of `settings`.
GivenCredentials given_credentials(const Settings& settings);

}  // namespace korvani
