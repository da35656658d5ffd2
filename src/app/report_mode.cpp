#include "app/report_mode.h"

#include <string>

#include "report/report_batch.h"
#include "terminal/status_indicator.h"

namespace korvani {
namespace {

struct Credentials {
  std::string email;
  std::string password;
};

// What is missing, named as the user must set it; "" when nothing is.
std::string missing_variables(bool email, bool password) {
  if (email && password) return "KORVANI_EMAIL and KORVANI_PASSWORD are";
  if (email) return "KORVANI_EMAIL is";
  if (password) return "KORVANI_PASSWORD is";
  return {};
}

// The first line of standard input, refused when a user would be typing it.
std::optional<std::string> password_from_input(const ReportStreams& io, std::string& problem) {
  // Typed at a terminal, the password would be echoed for anyone to see.
  if (io.input_is_terminal) {
    problem = "--password-stdin reads a pipe or a file, not a terminal.";
    return std::nullopt;
  }
  auto password = read_password_line(io.input);
  if (!password || password->empty()) {
    problem = "--password-stdin: no password on standard input.";
    return std::nullopt;
  }
  return password;
}

// From the environment, the password from standard input when asked; else the problem.
std::optional<Credentials> report_credentials(const ReportOptions& options,
                                              const GivenCredentials& given,
                                              const ReportStreams& io, std::string& problem) {
  auto email = given.email;
  auto password = options.password_stdin ? std::nullopt : given.password;
  const std::string missing = missing_variables(!email, !password && !options.password_stdin);
  if (!missing.empty()) {
    problem = missing + " not set (environment or .env); the report does not ask.";
    return std::nullopt;
  }
  if (options.password_stdin) password = password_from_input(io, problem);
  if (!password) return std::nullopt;
  return Credentials{std::move(*email), std::move(*password)};
}

bool sign_in(KorvaniClient& client, const Credentials& credentials, Console& messages) {
  bool signed_in = false;
  {
    StatusIndicator status(messages, "Logging in...", Style::bold_green);
    signed_in = client.login(credentials.email, credentials.password);
  }
  if (!signed_in) {
    messages.print({{"Login failed. Please check your credentials.", Style::bold_red}});
  }
  return signed_in;
}

}  // namespace

std::optional<std::string> read_password_line(std::istream& input) {
  std::string line;
  if (!std::getline(input, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

ExitStatus run_report_mode(const ReportOptions& options, const GivenCredentials& given,
                           ClientSettings settings, const ReportStreams& io, const Clock& now) {
  std::string problem;
  const auto credentials = report_credentials(options, given, io, problem);
  if (!credentials) {
    io.messages.print_lines(usage_error_lines(problem));
    return ExitStatus::usage;
  }
  KorvaniClient client(std::move(settings), io.messages);
  if (!sign_in(client, *credentials, io.messages)) return ExitStatus::login_failed;
  const BatchReport report{resolve_period(options.period, now()), options.format, options.by};
  const BatchOutcome outcome = run_batch_report(client, report, io.messages, io.output);
  if (outcome == BatchOutcome::nothing_retrieved) return ExitStatus::nothing_retrieved;
  // A payroll check must be able to tell a report with gaps from a whole one.
  return client.failed_chunks() > 0 ? ExitStatus::incomplete : ExitStatus::ok;
}

}  // namespace korvani
