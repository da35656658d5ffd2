#pragma once
// The client's reports shown on a console, as the user sees them.

#include <cstddef>
#include <optional>
#include <string>

#include "client/client_reporter.h"
#include "report/period.h"
#include "terminal/console.h"
#include "terminal/status_indicator.h"

namespace korvani {

// A failed chunk shows "Failed to fetch chunk at {date}: {why} ({first day} to {date} may be
// missing)" in dim. A failed sign-in shows, in the report's words, one red line that says
// whether the service could not be reached ("korvani: could not reach {address}: {why}"),
// gave no session in time ("korvani: no session from {address} within 30 s") or answered
// ("korvani: sign-in refused ({status})", and after a 429 "; the service asks to wait {n} s"
// when it named a wait); in the menu's, "Login failed." in red, "Debug: {last_error}" in
// dim, "Login failed. Please check your credentials." in bold red, and last a red line that
// says why: the report's when not reached or out of time, else whether the service refused
// the e-mail or password (401, 403), turned the sign-in away (429, with the wait or "try
// again later") or answered another status without a session. Both appear above a running
// status line, at the moment the client reports them. A retrieval shows the status line
// "Fetching work history from {start} to {end}..." from its start to its end, followed by
// the calls done of those planned once one has ended: a long report is seen to move.
class ConsoleReporter : public ClientReporter {
 public:
  enum class SignInWords { menu, report };

  explicit ConsoleReporter(Console& console, SignInWords words = SignInWords::menu)
      : console_(console), words_(words) {}

  void sign_in_failed(const SignInFailure& failure) override;
  void chunk_failed(const FailedChunk& chunk) override;
  void retrieval_started(std::size_t planned_calls) override;
  void calls_done(std::size_t done, std::size_t planned) override;
  void retrieval_ended() override;

  // The period the next retrieval is for, named on its status line.
  void next_retrieval(const Period& period);

 private:
  // The chunks not asked for once the retrieval stopped: one line for all of them, however
  // many (a long period has hundreds), said when the retrieval ends.
  struct NotAsked {
    std::size_t count = 0;
    FailedChunk span;  // the latest chunk's date and reason, the earliest's first day
  };
  void say_not_asked();

  Console& console_;
  SignInWords words_;
  std::string retrieval_message_;
  std::optional<StatusIndicator> status_;  // while a retrieval runs
  NotAsked not_asked_;
};

}  // namespace korvani
