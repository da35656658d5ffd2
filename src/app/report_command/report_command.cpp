#include "app/report_command/report_command.h"

#include <expected>
#include <string>
#include <utility>

#include "app/process/password_command.h"
#include "app/process/time_zone.h"
#include "app/report_command/report_command_output.h"
#include "app/sign_in.h"

namespace korvani {
namespace {

struct Credentials {
  std::string email;
  std::string password;
};

// Why the report cannot have credentials: a usage error, which the hint "Try 'korvani
// --help'." follows, or a password source that failed.
struct NoCredentials {
  std::string reason;
  bool usage_error = true;
};
using CredentialsResult = std::expected<Credentials, NoCredentials>;

std::unexpected<NoCredentials> usage_error(std::string reason) {
  return std::unexpected(NoCredentials{std::move(reason), true});
}
std::unexpected<NoCredentials> source_failed(std::string reason) {
  return std::unexpected(NoCredentials{std::move(reason), false});
}

// What is missing, named as the user must set it; "" when nothing is.
std::string missing_variables(bool email, bool password) {
  if (email && password) return "KORVANI_EMAIL and KORVANI_PASSWORD are";
  if (email) return "KORVANI_EMAIL is";
  if (password) return "KORVANI_PASSWORD is";
  return {};
}

// The first line of standard input, refused when a user would be typing it.
CredentialsResult with_password_from_input(std::string email, const ReportStreams& io) {
  // Typed at a terminal, the password would be echoed for anyone to see.
  if (io.input_is_terminal) {
    return usage_error("--password-stdin reads a pipe or a file, not a terminal.");
  }
  PasswordLine password = read_password_line(io.input);
  if (password.too_long) {
    return source_failed("--password-stdin: the password is longer than 64 KiB.");
  }
  if (!password.text || password.text->empty()) {
    return usage_error("--password-stdin: no password on standard input.");
  }
  return Credentials{std::move(email), std::move(*password.text)};
}

// From the environment or .env, the password from standard input when asked, else from the
// password command when there is none.
CredentialsResult report_credentials(const ReportCommandOptions& options,
                                     const GivenCredentials& given, const ReportStreams& io) {
  const bool password_found = options.password_stdin || given.password || given.password_command;
  const std::string missing = missing_variables(!given.email, !password_found);
  if (!missing.empty()) {
    return usage_error(missing + " not set (environment or .env); the report does not ask.");
  }
  if (options.password_stdin) return with_password_from_input(*given.email, io);
  if (given.password) return Credentials{*given.email, *given.password};
  Result<std::string> password = run_password_command(
      *given.password_command, password_command_limit(), CommandTerminal::lent_in_foreground);
  if (!password) return source_failed(std::move(password.error()));
  return Credentials{*given.email, std::move(*password)};
}

}  // namespace

PasswordLine read_password_line(std::istream& input, std::size_t limit) {
  std::streambuf& source = *input.rdbuf();
  std::string line;
  bool ended = false;  // by a line end rather than by the end of input
  // One byte past the limit, and one more for a CR before the LF.
  while (line.size() < limit + 2) {
    const auto c = source.sbumpc();
    if (c == std::streambuf::traits_type::eof()) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (line.empty() && !ended) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit) return {.text = std::nullopt, .too_long = true};
  return {.text = std::move(line), .too_long = false};
}

ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              ClientSettings settings, const ReportStreams& io, const Clock& now) {
  const CredentialsResult result = report_credentials(options, given, io);
  if (!result) {
    if (result.error().usage_error) {
      io.messages.print_lines(usage_error_lines(result.error().reason));
    } else {
      io.messages.print({{"korvani: " + result.error().reason, Style::red}});
    }
    return ExitStatus::usage;
  }
  const Credentials& credentials = *result;
  ServiceSession service(std::move(settings), io.messages, ConsoleReporter::SignInWords::report);
  if (!sign_in(service.client(), credentials.email, credentials.password, io.messages)) {
    return ExitStatus::login_failed;
  }
  const ReportCommandRequest report{resolve_period(options.period, now()), options.format,
                                    options.by, local_zone_name()};
  return print_report_command_output(service, report, credentials.password, io.messages, io.output);
}

}  // namespace korvani
