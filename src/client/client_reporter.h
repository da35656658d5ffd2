#pragma once
// What the service client has to tell while it works. The client prints nothing itself: the
// front end decides how each of these shows, and when (its status line may be running).

#include <cstddef>
#include <optional>
#include <string>

#include "client/shift_history.h"

namespace korvani {

// Why a sign-in failed: the credentials were refused (401 or 403), the service did not
// answer, or every address was tried without a token.
struct SignInFailure {
  std::string address{};  // the service's address (its base URL)
  // The attempt that ended the sign-in: "URL: {url}, Status: {n}" or "URL: {url}, Error: …"
  std::string last_error{};
  // The status the service refused with: the 401 or 403 that ended the sign-in; after every
  // address, the first status that was not 404 (a 404 only says that this deployment takes
  // its sign-in elsewhere), else 404. None when the attempt that ended it got no answer, or
  // no attempt got a status.
  std::optional<long> refused_with{};
  std::string unreachable{};  // when refused_with is none: why the last attempt gave no answer
};

class ClientReporter {
 public:
  virtual ~ClientReporter() = default;

  // The sign-in failed.
  virtual void sign_in_failed(const SignInFailure& failure) = 0;

  // A chunk of the shift history delivered no records.
  virtual void chunk_failed(const FailedChunk& chunk) = 0;

  // A shift history retrieval begins, with `planned_calls` calls before it ends.
  virtual void retrieval_started(std::size_t /*planned_calls*/) {}

  // `done` of the `planned` calls of a retrieval have ended, successful or not.
  virtual void calls_done(std::size_t /*done*/, std::size_t /*planned*/) {}

  // The retrieval's last call has ended.
  virtual void retrieval_ended() {}
};

}  // namespace korvani
