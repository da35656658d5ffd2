#pragma once
// What tests script the local HTTPS fake service with again and again: the sign-in, the
// answers of a report's calls, and a client that talks to the service over HTTPS.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "client/curl_transport.h"
#include "client/korvani_client.h"
#include "support/fake_service.h"
#include "support/shift_answers.h"

namespace korvani::test {

// The first sign-in address answers `answer`.
void answer_sign_in(FakeService& service, Answer answer);

// An empty list: a call that answered, with no records.
Answer no_records();

// A handler that answers every call with `answer`.
FakeService::Handler always(Answer answer);

// The date a past-shifts chunk asks for ("/actualshifts/past/<date>"); no value for any other
// call.
std::optional<std::string> chunk_date(const RecordedRequest& request);

// A handler under which each past-shifts chunk answers what `chunk` gives for its date, and
// every other call `others`.
FakeService::Handler by_chunk_date(std::function<Answer(const std::string& date)> chunk,
                                   Answer others = no_records());

// A handler under which each past-shifts chunk answers one record on its own date,
// {"Date":"<date><time>",<members>}, and every other call no records.
FakeService::Handler one_record_per_chunk(const std::string& members, const std::string& time = "");

// one_record_per_chunk: a day of 7.5 hours at 08:00, described "Front desk".
FakeService::Handler a_front_desk_day_per_chunk();

// Settings of a client whose requests reach `service`.
ClientSettings https_client_settings(const FakeService& service, RetrievalLimits limits = {});

// Settings of a transport that trusts `service`'s authority; `http` gives the rest.
HttpSettings https_settings(const FakeService& service, HttpSettings http = {});

// A client of `service` the whole way, libcurl included, over a CurlTransport of its own.
struct HttpsClient {
  // At `service`'s address; `session` is where the client starts (a token in it: signed in
  // already), `http` and `limits` give the bounds.
  HttpsClient(const FakeService& service, ClientReporter& reporter,
              KorvaniClient::Session session = {}, HttpSettings http = {},
              RetrievalLimits limits = {})
      : HttpsClient(service, https_client_settings(service, limits), reporter, std::move(session),
                    std::move(http)) {}
  // With `settings` as a test set them (another address, a shorter time scale).
  HttpsClient(const FakeService& service, ClientSettings settings, ClientReporter& reporter,
              KorvaniClient::Session session = {}, HttpSettings http = {})
      : transport(https_settings(service, std::move(http))),
        client(transport, std::move(settings), reporter, std::move(session)) {}

  CurlTransport transport;
  KorvaniClient client;
};

}  // namespace korvani::test
