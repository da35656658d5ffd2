#include "app/console_reporter.h"

namespace korvani {

void ConsoleReporter::sign_in_failed(const std::string& last_error) {
  console_.print({{"Login failed.", Style::red}});
  console_.print({{"Debug: " + last_error, Style::dim}});
}

void ConsoleReporter::chunk_failed(const std::string& date, const std::string& why) {
  ++failed_chunks_;
  console_.print({{"Failed to fetch chunk at " + date + ": " + why, Style::dim}});
}

}  // namespace korvani
