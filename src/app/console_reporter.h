#pragma once
// The client's reports shown on a console, as the user sees them.

#include <cstddef>
#include <string>

#include "client/client_reporter.h"
#include "terminal/console.h"
#include "terminal/status_indicator.h"

namespace korvani {

// A failed chunk shows "Failed to fetch chunk at {date}: {why} ({first day} to {date} may be
// missing)" in dim; a failed sign-in, in the menu's words, "Login failed." in red and "Debug:
// {last_error}" in dim, or in the report's, one red line that says whether the service could
// not be reached or refused. Both appear above a running status line, at the moment the client
// reports them.
class ConsoleReporter : public ClientReporter {
 public:
  enum class SignInWords { menu, report };

  explicit ConsoleReporter(Console& console, SignInWords words = SignInWords::menu)
      : console_(console), words_(words) {}

  void sign_in_failed(const SignInFailure& failure) override;
  void chunk_failed(const FailedChunk& chunk) override;
  void calls_done(std::size_t done, std::size_t planned) override;

  // Until called again with null: progress shows on `status`, as "{message} {done}/{planned}".
  void show_progress(StatusIndicator* status, std::string message = {});

 private:
  Console& console_;
  SignInWords words_;
  StatusIndicator* status_ = nullptr;
  std::string progress_message_;
};

}  // namespace korvani
