#pragma once
// The sign-in credentials that are at hand without asking anyone.

#include <optional>
#include <string>

#include "app/process/env_file.h"

namespace korvani {

struct GivenCredentials {
  std::optional<std::string> email;
  std::optional<std::string> password;
  // Runs to give the password when none is set; from the real environment only, since a
  // command from a downloaded folder's .env would run code the user never chose.
  std::optional<std::string> password_command;
};

// KORVANI_EMAIL and KORVANI_PASSWORD, each from the environment when filled there, else from
// `file`; KORVANI_PASSWORD_COMMAND from the environment.
GivenCredentials given_credentials(const EnvFile& file);

}  // namespace korvani
