#pragma once
// The client's reports shown on a console, as the user sees them.

#include <cstddef>
#include <string>

#include "client/client_reporter.h"
#include "terminal/console.h"

namespace korvani {

// A failed sign-in shows "Login failed." in red and "Debug: {last_error}" in dim; a failed
// chunk "Failed to fetch chunk at {date}: {why}" in dim. Both appear above a running status
// line, at the moment the client reports them.
class ConsoleReporter : public ClientReporter {
 public:
  explicit ConsoleReporter(Console& console) : console_(console) {}

  void sign_in_failed(const std::string& last_error) override;
  void chunk_failed(const std::string& date, const std::string& why) override;

  // Chunks reported failed since this reporter was made.
  std::size_t failed_chunks() const { return failed_chunks_; }

 private:
  Console& console_;
  std::size_t failed_chunks_ = 0;
};

}  // namespace korvani
