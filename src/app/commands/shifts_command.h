#pragma once
// `korvani shifts`: sign in with the credentials at hand, list the shift records of one
// period, and say how it went in the exit status. Never prompts.

#include "app/command_line/command_line.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "app/session/command_sign_in.h"
#include "client/korvani_client.h"

namespace korvani {

// ok (the list printed, maybe empty), incomplete (printed, but a chunk failed), login_failed,
// usage (credentials missing; a period the calendar cannot hold, refused before anything is sent
// and again with the clock read after sign-in), nothing_retrieved or write_failed, as `korvani
// report` ends; the requests go over `transport`. The period's clock is read after sign-in; a
// current week, month, quarter or year is taken whole, to its last day.
ExitStatus run_shifts_command(const ShiftsCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const CommandStreams& io, const Clock& now);

}  // namespace korvani
