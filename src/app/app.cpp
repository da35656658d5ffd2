#include "app/app.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/command_line/help_text.h"
#include "app/commands/command_run.h"
#include "app/exit_status.h"
#include "app/process/out_of_memory.h"
#include "app/process/process_setup.h"
#include "terminal/interrupt.h"
#include "util/version.h"

namespace korvani {
namespace {

ExitStatus dispatch(const ParsedCommandLine& parsed, Command hint, const StandardStreams& streams) {
  if (!parsed) return usage_error(parsed.error(), hint);
  switch (parsed->ask) {
    case Ask::help:
      return print_paged_text(help_page(parsed->command), parsed->no_pager);
    case Ask::version:
      return print_text("korvani " + std::string(version()) + "\n");
    case Ask::run:
      break;
  }
  return parsed->run(streams);
}

}  // namespace

int run(int argc, char** argv) {
  // Before anything opens a descriptor or holds a secret.
  const StandardStreams streams = secure_process_start();
  // Before any output, --help and --version included: every way out from here on cleans up.
  install_interrupt_handlers();
  end_cleanly_when_out_of_memory();
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  return static_cast<int>(dispatch(parse_command_line(args), hint_command(args), streams));
}

}  // namespace korvani
