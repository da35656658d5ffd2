#pragma once
// A client as the client's tests build it over a scripted transport (against the local HTTPS
// service: HttpsClient in service_fixtures.h).

#include <string>
#include <utility>

#include "client/korvani_client.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"

namespace korvani::test {

// A client over its own ScriptedTransport at kScriptedBase, and the reporter it tells.
// `session` is where it starts (a token in it: signed in already); `time_scale` shortens its
// waits.
struct ScriptedClient {
  explicit ScriptedClient(KorvaniClient::Session session = {}, RetrievalLimits limits = {},
                          double time_scale = 1.0)
      : client(transport,
               {.base_url = std::string(kScriptedBase), .limits = limits, .time_scale = time_scale},
               reporter, std::move(session)) {}

  ScriptedTransport transport;
  RecordingReporter reporter;
  KorvaniClient client;
};

}  // namespace korvani::test
