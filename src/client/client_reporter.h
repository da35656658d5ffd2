#pragma once
// What the service client has to tell while it works. The client prints nothing itself: the
// front end decides how each of these shows, and when (its status line may be running).

#include <cstddef>
#include <optional>
#include <string>

#include "client/shift_history.h"

namespace korvani {

// Why a sign-in failed, every address tried.
struct SignInFailure {
  std::string address{};  // the service's address (its base URL)
  std::string
      last_error{};  // the last attempt: "URL: {url}, Status: {n}" or "URL: {url}, Error: …"
  // The status the service refused with: the first answer that was not 404 (a 404 only says
  // that this deployment takes its sign-in elsewhere), else 404. None when no attempt got an
  // answer at all.
  std::optional<long> refused_with{};
  std::string unreachable{};  // when no attempt got an answer: why the last one did not
};

class ClientReporter {
 public:
  virtual ~ClientReporter() = default;

  // Every sign-in address failed.
  virtual void sign_in_failed(const SignInFailure& failure) = 0;

  // A chunk of the shift history delivered no records.
  virtual void chunk_failed(const FailedChunk& chunk) = 0;

  // `done` of the `planned` calls of a retrieval have ended, successful or not.
  virtual void calls_done(std::size_t /*done*/, std::size_t /*planned*/) {}
};

}  // namespace korvani
