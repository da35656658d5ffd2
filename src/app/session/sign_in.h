#pragma once
// The sign-in step of both modes.

#include <string>

#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

// Signs in under the status indicator "Logging in..." on `console`; the client's reporter
// tells why it failed.
bool sign_in(KorvaniClient& client, const std::string& email, const std::string& password,
             Console& console);

}  // namespace korvani
