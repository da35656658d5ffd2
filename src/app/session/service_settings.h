#pragma once
// Where the service is and whom to trust, from the environment.

#include "client/korvani_client.h"
#include "util/result.h"

namespace korvani {

// KORVANI_BASE_URL, SSL_CERT_FILE and the test knobs; when one of them cannot be used, a
// line that names the variable and what is wrong.
Result<ClientSettings> service_settings();

}  // namespace korvani
