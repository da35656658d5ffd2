#pragma once
// A client reporter that keeps what the client told it, for tests of the client alone.

#include <string>
#include <utility>
#include <vector>

#include "client/client_reporter.h"

namespace korvani::test {

class RecordingReporter : public ClientReporter {
 public:
  void sign_in_failed(const SignInFailure& failure) override {
    sign_in_failures.push_back(failure.last_error);
    sign_in_details.push_back(failure);
  }
  void chunk_failed(const FailedChunk& chunk) override {
    chunk_failures.emplace_back(chunk.date, chunk.reason);
    first_days.push_back(chunk.first_day);
  }
  void calls_done(std::size_t done, std::size_t planned) override {
    progress.emplace_back(done, planned);
  }

  std::vector<std::string> sign_in_failures;  // the last attempt's text
  std::vector<SignInFailure> sign_in_details;
  std::vector<std::pair<std::string, std::string>> chunk_failures;  // date, why
  std::vector<std::string> first_days;  // the first day each failed chunk answers for
  std::vector<std::pair<std::size_t, std::size_t>> progress;  // done, planned
};

}  // namespace korvani::test
