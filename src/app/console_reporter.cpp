/*
 * Turns the client's events into console lines and a running status line. A retrieval goes through
 * next_retrieval, which composes the message, then retrieval_started, which shows it, calls_done
 * for the count, and retrieval_ended, which removes it.
 */
#include "app/console_reporter.h"

#include <fmt/format.h>

namespace korvani {

void ConsoleReporter::sign_in_failed(const SignInFailure& failure) {
  if (words_ == SignInWords::menu) {
    console_.print({{"Login failed.", Style::red}});
    console_.print({{"Debug: " + failure.last_error, Style::dim}});
    return;
  }
  // A script must tell a service that cannot be reached from credentials it refuses.
  const std::string line =
      failure.refused_with
          ? fmt::format("korvani: sign-in refused ({})", *failure.refused_with)
          : fmt::format("korvani: could not reach {}: {}", failure.address, failure.unreachable);
  console_.print({{line, Style::red}});
}

void ConsoleReporter::chunk_failed(const FailedChunk& chunk) {
  // A chunk of one day is named once, as "2024-05-03"; a longer one as "2024-05-01 to 2024-05-03".
  const std::string days =
      chunk.first_day == chunk.date ? chunk.date : chunk.first_day + " to " + chunk.date;
  console_.print({{fmt::format("Failed to fetch chunk at {}: {} ({} may be missing)", chunk.date,
                               chunk.reason, days),
                   Style::dim}});
}

void ConsoleReporter::next_retrieval(const Period& period) {
  retrieval_message_ = fmt::format("Fetching work history from {} to {}...",
                                   date_text(period.start), date_text(period.end));
}

void ConsoleReporter::retrieval_started(std::size_t /*planned_calls*/) {
  status_.emplace(console_, retrieval_message_, Style::bold_green);
}

void ConsoleReporter::calls_done(std::size_t done, std::size_t planned) {
  // Progress reported while no status line is up is dropped. The count is added to the stored
  // message afresh, so "3/8" replaces "2/8" and does not pile up behind it.
  if (status_) status_->set_message(fmt::format("{} {}/{}", retrieval_message_, done, planned));
}

void ConsoleReporter::retrieval_ended() { status_.reset(); }

}  // namespace korvani
