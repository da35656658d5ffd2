/*
 * Signs in without asking, fetches the profile and prints it as JSON, coloured lines on a terminal
 * and plain text elsewhere. profile_run wraps this in the settings and transport a script command
 * needs. Each step that fails returns its own status before the profile is written.
 */
#include "app/commands/profile_command.h"

#include <string>
#include <utility>

#include "app/command_line/option_values.h"
#include "app/commands/command_run.h"
#include "app/commands/shown_profile.h"
#include "terminal/json_printer.h"

namespace korvani {

ExitStatus run_profile_command(bool password_stdin, const GivenCredentials& given,
                               Transport& transport, ClientSettings settings,
                               const CommandStreams& io) {
  ServiceSession service(transport, std::move(settings), io.messages,
                         ConsoleReporter::SignInWords::report);
  if (const auto signed_in = sign_in_without_prompt(service, given, password_stdin, io,
                                                    "korvani profile", Command::profile);
      !signed_in) {
    return signed_in.error();
  }
  const std::optional<Json> profile = shown_profile(service.client());
  if (!profile) {
    // The note goes to the messages, so a script reading the output gets nothing rather than a
    // sentence in place of JSON.
    io.messages.print({{std::string(kNoProfileNote), Style::yellow}});
    return ExitStatus::nothing_retrieved;
  }
  if (io.output.is_terminal()) {
    // Made printable on the way: a terminal must not take the service's texts as commands.
    io.output.print_lines(render_json(*profile));
  } else {
    // With `replace`, bytes that are not valid UTF-8 become the replacement character; by default
    // dump would throw on them.
    io.output.write_raw(profile->dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  }
  return ExitStatus::ok;
}

Result<CommandRun> profile_run(const RawOptions& raw) {
  // Both values are taken out of `raw` now, because the run is called after this function has
  // returned.
  return [password_stdin = raw.flag("--password-stdin"),
          account = account_option(raw)](const StandardStreams& streams) {
    return run_configured(account, [&](const RunBase& base) {
      return run_script_command(
          base, streams, {.what = "the profile", .shows_dates = false, .output_file = std::nullopt},
          [&](const GivenCredentials& given, Transport& transport, ClientSettings settings,
              const CommandStreams& io) {
            return run_profile_command(password_stdin, given, transport, std::move(settings), io);
          });
    });
  };
}

}  // namespace korvani
