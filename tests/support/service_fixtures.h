#pragma once
// What tests script the local HTTPS fake service with again and again: the sign-in, the
// answers of a report's calls, and a client that talks to the service.

#include <functional>
#include <optional>
#include <string>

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

// Settings of the HTTPS client that reach `service` and trust its authority; `http` gives
// the rest of the transfer settings.
ClientSettings https_client_settings(const FakeService& service, HttpSettings http = {},
                                     RetrievalLimits limits = {});

// An HTTPS client of `service` that starts signed in with `token` and tells `reporter`.
KorvaniClient https_signed_in_client(const FakeService& service, ClientReporter& reporter,
                                     const std::string& token, HttpSettings http = {},
                                     RetrievalLimits limits = {});

}  // namespace korvani::test
