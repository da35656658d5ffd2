#pragma once
// Where the service is and whom to trust, from the settings and the environment.

#include "app/settings/settings.h"
#include "client/curl_transport.h"
#include "client/korvani_client.h"
#include "util/result.h"

namespace korvani {

// What the program's set-up needs to reach the service: the client's settings, and those of
// the one transport it makes for the client.
struct ServiceSettings {
  ClientSettings client;
  HttpSettings http;
};

// The base URL of `settings`, SSL_CERT_FILE and the test knobs; when one of them cannot be
// used, a line that names the variable and what is wrong.
Result<ServiceSettings> service_settings(const Settings& settings);

}  // namespace korvani
