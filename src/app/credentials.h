#pragma once
// The sign-in credentials that are at hand without asking anyone.

#include <optional>
#include <string>

#include "app/env_file.h"

namespace korvani {

struct GivenCredentials {
  std::optional<std::string> email;
  std::optional<std::string> password;
};

// KORVANI_EMAIL and KORVANI_PASSWORD, each from the environment when filled there, else from
// `file`.
GivenCredentials given_credentials(const EnvFile& file);

}  // namespace korvani
