/*
 * Prepares the interactive program and runs it. menu_run only packs the options into a callable;
 * when called, that goes through run_configured, which supplies the RunBase for run_interactive.
 * There the console comes first, so that faulty settings can be reported, then the transport, the
 * session and the prompter, each built before what takes it. All are locals that last until the
 * menu has ended.
 */
#include "app/menu/menu_run.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "app/command_line/option_values.h"
#include "app/commands/command_output.h"
#include "app/commands/command_run.h"
#include "app/menu/menu_program.h"
#include "app/process/environment.h"
#include "app/process/pager.h"
#include "app/session/service_session.h"
#include "app/session/service_settings.h"
#include "client/curl_transport.h"
#include "terminal/prompt.h"
#include "terminal/ui.h"

namespace korvani {
namespace {

ExitStatus run_interactive(const RunBase& base, bool no_pager) {
  const TerminalCaps& caps = base.caps;
  note_unknown_tz(base);
  Console console(stdout, console_options(caps, Stream::output));
  auto settings = service_settings(base.settings);
  if (!settings) {
    console.print({{settings.error(), Style::red}});
    return ExitStatus::usage;
  }
  const GivenCredentials given = given_credentials(base.settings);
  // The one transport of the run, handed down to every request the menu makes.
  CurlTransport transport(std::move(settings->http));
  // Only the `http` member was moved from above, so `client` is still whole here.
  ServiceSession service(transport, std::move(settings->client), console);
  // Keys one by one, with the cursor moved, only where the terminal can take it.
  Prompter prompter(STDIN_FILENO, console,
                    caps.stdin_tty && caps.stdout_tty && caps.cursor_control);
  Ui ui{console, prompter};
  // Otherwise `ui.page` stays unset and the report is printed straight to the console.
  if (!no_pager && caps.stdout_tty) {
    ui.page = [&caps](std::string_view text) { return page_if_taller(text, caps); };
  }
  return output_status(run_menu_program(service, ui, given, local_now), console, "the report");
}

}  // namespace

Result<CommandRun> menu_run(const RawOptions& raw) {
  return
      [no_pager = raw.flag("--no-pager"), account = account_option(raw)](const StandardStreams&) {
        return run_configured(account,
                              [&](const RunBase& base) { return run_interactive(base, no_pager); });
      };
}

}  // namespace korvani
