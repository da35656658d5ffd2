#pragma once
// `korvani report`: sign in with the credentials at hand, print one report, and say how it
// went in the exit status. Never prompts.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

struct ReportStreams {
  Console& messages;    // standard error: every message and the status indicator
  Console& output;      // standard output: the report alone
  std::istream& input;  // where --password-stdin reads
  bool input_is_terminal = false;
};

struct PasswordLine {
  std::optional<std::string> text;  // no value at end of input, or when too long
  bool too_long = false;
};

// The first line of `input` without its line end (LF, CR LF), when it holds at most `limit`
// bytes. No more than `limit` + 2 bytes are read, however long the line is.
PasswordLine read_password_line(std::istream& input, std::size_t limit = kMaxPasswordBytes);

// ok (the report printed, maybe empty), incomplete (printed, but a chunk failed),
// login_failed, usage (credentials missing, with the usage message naming them),
// nothing_retrieved or write_failed (the report could not be written). `given` are the
// credentials at hand (the password unused with --password-stdin). The period's clock is
// read after sign-in.
ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              ClientSettings settings, const ReportStreams& io, const Clock& now);

}  // namespace korvani
