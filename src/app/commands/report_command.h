#pragma once
// `korvani report`: sign in with the credentials at hand, print one report, and say how it
// went in the exit status. Never prompts.

#include <string_view>

#include "app/command_line/command_line.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "app/session/command_sign_in.h"
#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

using ReportStreams = CommandStreams;

// ok (the report printed, maybe empty), incomplete (printed, but a chunk failed),
// login_failed, usage (credentials missing, with the usage message naming them; a period the
// calendar cannot hold, refused before anything is sent and again with the clock read after
// sign-in), nothing_retrieved or write_failed (the report could not be written). `given` are the
// credentials at hand (the password unused with --password-stdin); the requests go over
// `transport` to the service `settings` name. The period's clock is read after sign-in.
ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const ReportStreams& io, const Clock& now);

}  // namespace korvani
