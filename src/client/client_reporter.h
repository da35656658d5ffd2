#pragma once
// What the service client has to tell while it works. The client prints nothing itself: the
// front end decides how each of these shows, and when (its status line may be running).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "client/shift_history.h"

namespace korvani {

// Why a sign-in failed: the credentials were refused (401 or 403), the service turned the
// sign-in away (429), did not answer, ran out of time, or every address was tried without a
// token.
struct SignInFailure {
  std::string address{};  // the service's address (its base URL)
  // The attempt that ended the sign-in: "URL: {url}, Status: {n}" or "URL: {url}, Error: …"
  std::string last_error{};
  // The status the service refused with: the 401, 403 or 429 that ended the sign-in; after every
  // address, the first status that was not 404 (a 404 only says that this deployment takes
  // its sign-in elsewhere), else 404. None when the attempt that ended it got no answer, or
  // no attempt got a status.
  std::optional<long> refused_with{};
  std::string unreachable{};  // when refused_with is none: why the last attempt gave no answer
  // With a 429: the wait the service asked for (its Retry-After), when it named one.
  std::optional<std::chrono::seconds> retry_after{};
  // The time the sign-in as a whole may take, when it ran out: no address gave a token in
  // time (refused_with is then none).
  std::optional<std::chrono::seconds> out_of_time{};
};

class ClientReporter {
 public:
  virtual ~ClientReporter() = default;

  // The sign-in failed.
  virtual void sign_in_failed(const SignInFailure& failure) = 0;

  // A chunk of the shift history delivered no records.
  virtual void chunk_failed(const FailedChunk& chunk) = 0;

  // A retrieval of the shift history begins; it will make `planned_calls` calls.
  virtual void retrieval_started(std::size_t /*planned_calls*/) {}

  // `done` of the `planned` calls of a retrieval have ended, successful or not.
  virtual void calls_done(std::size_t /*done*/, std::size_t /*planned*/) {}

  // The retrieval begun last has made all its calls.
  virtual void retrieval_ended() {}
};

}  // namespace korvani
