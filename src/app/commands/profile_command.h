#pragma once
// `korvani profile`: sign in with the credentials at hand and print the profile as the menu
// shows it, for a script. Never prompts.

#include "app/command_line/command_options.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/session/command_sign_in.h"
#include "client/korvani_client.h"

namespace korvani {

// The profile (shown_profile) on io.output: plain JSON indented by two spaces, texts exact,
// when io.output is not a terminal; on a terminal the menu's JSON print-out (coloured when
// io.output may colour). Every message on io.messages. ok, usage or login_failed as
// sign_in_without_prompt says, nothing_retrieved when the service gave no profile. The
// requests go over `transport`.
ExitStatus run_profile_command(bool password_stdin, const GivenCredentials& given,
                               Transport& transport, ClientSettings settings,
                               const CommandStreams& io);

// The profile command as its command line asks: --password-stdin or nothing.
Result<CommandRun> profile_run(const RawOptions& raw);

}  // namespace korvani
