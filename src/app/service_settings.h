#pragma once
// Where the service is and whom to trust, from the environment.

#include <optional>

#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

// KORVANI_BASE_URL, SSL_CERT_FILE and the test knobs; no value, after a red line on `console`
// naming the variable and what is wrong, when one of them cannot be used.
std::optional<ClientSettings> service_settings(Console& console);

}  // namespace korvani
