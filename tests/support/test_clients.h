#pragma once
// Clients as the client's tests build them: over a scripted transport, or against the local
// HTTPS service.

#include <string>
#include <utility>

#include "client/korvani_client.h"
#include "support/fake_service.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"

namespace korvani::testing {

// A client over its own ScriptedTransport at kScriptedBase, and the reporter it tells.
// `session` is where it starts (a token in it: signed in already).
struct ScriptedClient {
  explicit ScriptedClient(KorvaniClient::Session session = {}, RetrievalLimits limits = {})
      : client(transport, {.base_url = std::string(kScriptedBase), .limits = limits}, reporter,
               std::move(session)) {}

  ScriptedTransport transport;
  RecordingReporter reporter;
  KorvaniClient client;
};

// Settings that reach `service` and trust its authority alone, with `http` for the rest.
inline ClientSettings settings_for(const FakeService& service, HttpSettings http = {}) {
  http.ca_file = service.ca_file();
  return {.base_url = service.base_url(), .http = std::move(http)};
}

}  // namespace korvani::testing
