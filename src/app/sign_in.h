#pragma once
// The sign-in step of both modes.

#include <string>

#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

// Signs in under the status indicator "Logging in..." on `console`. On failure, after the
// client's own lines, prints "Login failed. Please check your credentials." in bold red.
bool sign_in(KorvaniClient& client, const std::string& email, const std::string& password,
             Console& console);

}  // namespace korvani
