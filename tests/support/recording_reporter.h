#pragma once
// A client reporter that keeps what the client told it, for tests of the client alone.

#include <fmt/format.h>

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
    timeline.push_back("failed " + chunk.date);
  }
  void retrieval_started(std::size_t planned_calls) override {
    timeline.push_back(fmt::format("started {}", planned_calls));
  }
  void calls_done(std::size_t done, std::size_t planned) override {
    progress.emplace_back(done, planned);
    timeline.push_back(fmt::format("done {}/{}", done, planned));
  }
  void retrieval_ended() override { timeline.push_back("ended"); }

  std::vector<std::string> sign_in_failures;  // the last attempt's text
  std::vector<SignInFailure> sign_in_details;
  std::vector<std::pair<std::string, std::string>> chunk_failures;  // date, why
  std::vector<std::string> first_days;  // the first day each failed chunk answers for
  std::vector<std::pair<std::size_t, std::size_t>> progress;  // done, planned
  // What a retrieval told, in order: "started 3", "failed 2024-03-15", "done 1/3", "ended"
  std::vector<std::string> timeline;
};

}  // namespace korvani::test
