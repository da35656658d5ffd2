#include "app/session/console_reporter.h"

#include <fmt/format.h>

namespace korvani {

namespace {

// The same in both modes: the service gave no answer, or none in time.
std::string not_reached(const SignInFailure& failure) {
  if (failure.out_of_time) {
    return fmt::format("korvani: no session from {} within {} s", failure.address,
                       failure.out_of_time->count());
  }
  return fmt::format("korvani: could not reach {}: {}", failure.address, failure.unreachable);
}

// When to try again, after a 429: "; the service asks to wait 120 s" when it named a wait.
std::string wait_asked(const SignInFailure& failure) {
  if (!failure.retry_after || failure.retry_after->count() == 0) return "";
  return fmt::format("; the service asks to wait {} s", failure.retry_after->count());
}

// A script must tell a service that cannot be reached from one that answered.
std::string report_reason(const SignInFailure& failure) {
  if (!failure.refused_with) return not_reached(failure);
  return fmt::format("korvani: sign-in refused ({}){}", *failure.refused_with, wait_asked(failure));
}

// Only a 401 or 403 is called a refusal of the credentials: told to check a password, a user
// resets one that was right.
std::string menu_reason(const SignInFailure& failure) {
  if (!failure.refused_with) return not_reached(failure);
  const long status = *failure.refused_with;
  if (status == 401 || status == 403) {
    return fmt::format("korvani: the service refused the e-mail or password ({})", status);
  }
  if (status == 429) {
    const std::string wait = wait_asked(failure);
    return fmt::format("korvani: the service turned the sign-in away (429: too many requests){}",
                       wait.empty() ? "; try again later" : wait);
  }
  return fmt::format("korvani: the service at {} answered with status {} and gave no session",
                     failure.address, status);
}

}  // namespace

void ConsoleReporter::sign_in_failed(const SignInFailure& failure) {
  if (words_ == SignInWords::report) {
    console_.print({{report_reason(failure), Style::red}});
    return;
  }
  console_.print({{"Login failed.", Style::red}});
  console_.print({{"Debug: " + failure.last_error, Style::dim}});
  console_.print({{"Login failed. Please check your credentials.", Style::bold_red}});
  // Last, where the eye lands: it says whether the advice above applies.
  console_.print({{menu_reason(failure), Style::red}});
}

namespace {

// "Failed to fetch chunk at {date}: {why} ({first day} to {date} may be missing)", or for
// `count` chunks, "Failed to fetch {count} chunks at {date} and before: …".
void print_failed(Console& console, const FailedChunk& chunk, std::size_t count) {
  const std::string days =
      chunk.first_day == chunk.date ? chunk.date : chunk.first_day + " to " + chunk.date;
  const std::string which = count == 1
                                ? fmt::format("chunk at {}", chunk.date)
                                : fmt::format("{} chunks at {} and before", count, chunk.date);
  console.print(
      {{fmt::format("Failed to fetch {}: {} ({} may be missing)", which, chunk.reason, days),
        Style::dim}});
}

}  // namespace

void ConsoleReporter::chunk_failed(const FailedChunk& chunk) {
  if (chunk.asked) return print_failed(console_, chunk, 1);
  if (not_asked_.count++ == 0) not_asked_.span = chunk;
  not_asked_.span.first_day = chunk.first_day;
}

void ConsoleReporter::say_not_asked() {
  if (not_asked_.count > 0) print_failed(console_, not_asked_.span, not_asked_.count);
  not_asked_ = {};
}

void ConsoleReporter::next_retrieval(const Period& period) {
  retrieval_message_ = fmt::format("Fetching work history from {} to {}...",
                                   date_text(period.start), date_text(period.end));
}

void ConsoleReporter::retrieval_started(std::size_t /*planned_calls*/) {
  status_.emplace(console_, retrieval_message_, Style::bold_green);
}

void ConsoleReporter::calls_done(std::size_t done, std::size_t planned) {
  if (status_) status_->set_message(retrieval_message_, fmt::format("{}/{}", done, planned));
}

void ConsoleReporter::retrieval_ended() {
  say_not_asked();
  status_.reset();
}

}  // namespace korvani
