#include "app/console_reporter.h"

#include <fmt/format.h>

#include <utility>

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

void ConsoleReporter::chunk_failed(const std::string& date, const std::string& why) {
  ++failed_chunks_;
  console_.print({{"Failed to fetch chunk at " + date + ": " + why, Style::dim}});
}

void ConsoleReporter::calls_done(std::size_t done, std::size_t planned) {
  if (status_ != nullptr)
    status_->set_message(fmt::format("{} {}/{}", progress_message_, done, planned));
}

void ConsoleReporter::show_progress(StatusIndicator* status, std::string message) {
  status_ = status;
  progress_message_ = std::move(message);
}

}  // namespace korvani
