#pragma once
// A client reporter that keeps what the client told it, for tests of the client alone.

#include <string>
#include <utility>
#include <vector>

#include "client/client_reporter.h"

namespace korvani::testing {

class RecordingReporter : public ClientReporter {
 public:
  void sign_in_failed(const std::string& last_error) override {
    sign_in_failures.push_back(last_error);
  }
  void chunk_failed(const std::string& date, const std::string& why) override {
    chunk_failures.emplace_back(date, why);
  }

  std::vector<std::string> sign_in_failures;
  std::vector<std::pair<std::string, std::string>> chunk_failures;  // date, why
};

}  // namespace korvani::testing
