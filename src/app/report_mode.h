#pragma once
// `korvani report`: sign in with the credentials at hand, print one report, and say how it
// went in the exit status. Never prompts.

#include <istream>

#include "app/command_line.h"
#include "app/credentials.h"
#include "app/environment.h"
#include "app/exit_status.h"
#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

struct ReportStreams {
  Console& messages;    // standard error: every message and the status indicator
  Console& output;      // standard output: the report alone
  std::istream& input;  // where --password-stdin reads
  bool input_is_terminal = false;
};

// The first line of `input` without its line end (LF, CR LF); no value at end of input.
std::optional<std::string> read_password_line(std::istream& input);

// ok (the report printed, maybe empty), incomplete (printed, but a chunk failed),
// login_failed, usage (credentials missing, with the usage message naming them) or
// nothing_retrieved. `given` are the credentials at hand (the password unused with
// --password-stdin). The period's clock is read after sign-in.
ExitStatus run_report_mode(const ReportOptions& options, const GivenCredentials& given,
                           ClientSettings settings, const ReportStreams& io, const Clock& now);

}  // namespace korvani
