#pragma once
// What every run of a command shares: the consoles on standard output and standard error, the
// credentials at hand, the service's settings and the one transport, and where the result goes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line/command_table.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/process_setup.h"
#include "app/session/command_sign_in.h"
#include "app/settings/settings.h"
#include "client/korvani_client.h"
#include "terminal/console.h"
#include "terminal/terminal_caps.h"

namespace korvani {

// The consoles: the program's output on standard output, whose failed writes end the work and
// decide the status, and its messages on standard error, which are dropped when they cannot
// be written (a log reader that died must not lose the report or change its status).
enum class Stream { output, messages };

// What a console on `stream` may do, from the terminal's abilities.
ConsoleOptions console_options(const TerminalCaps& caps, Stream stream);

// What a run reads once, before anything else: the terminal's abilities, the console for
// messages on standard error, and the settings.
struct RunBase {
  const TerminalCaps& caps;
  Console& messages;
  const Settings& settings;
};

// `run` with the settings of the account `account` names (--account; none for the one the
// environment or the settings file chooses); a settings file or account that cannot be used
// is said in one red line on standard error: usage, nothing sent.
ExitStatus run_configured(const std::optional<std::string>& account,
                          const std::function<ExitStatus(const RunBase&)>& run);

// A TZ the C library cannot read silently counts every day in UTC: said before any date. A
// zone the settings file gave was checked as the file was read.
void note_unknown_tz(const RunBase& base);

// A command for scripts, beside how it runs.
struct ScriptCommand {
  std::string_view what;                   // names its result in messages: "the report"
  bool shows_dates;                        // a TZ that cannot be read is noted before it runs
  std::optional<std::string> output_file;  // --output, none for standard output
  std::string_view stamp = {};             // lines that alone are no reason to replace the file
  bool pageable = false;  // a result for reading (a table): through the pager when it is tall
};

// How a command for scripts runs, once the service's settings are read and the transport is
// made: its result alone on io.output, every message on
// io.messages.
using ScriptRun = std::function<ExitStatus(const GivenCredentials&, Transport&, ClientSettings,
                                           const CommandStreams&)>;

// A command for scripts with its result where `command` says (CommandOutput, checked before
// anything is sent), which with the run's status decides the program's; the service's
// settings are read first, and the one transport of the run made.
ExitStatus run_script_command(const RunBase& base, const StandardStreams& streams,
                              const ScriptCommand& command, const ScriptRun& run);

// `text` as it is on standard output: ok, or as output_status says.
ExitStatus print_text(const std::string& text);

// The same for a text to read (the help): through the pager when standard output is a terminal
// it is taller than, unless `no_pager`.
ExitStatus print_paged_text(const std::string& text, bool no_pager);

// The usage error `message` on standard error with the hint to `command`'s help: usage.
ExitStatus usage_error(const std::string& message, Command command);

}  // namespace korvani
