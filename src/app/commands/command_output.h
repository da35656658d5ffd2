#pragma once
// Where a command's result goes, and the program's status once it has been written there:
// standard output, a descriptor the program was given (named like a file: -, /dev/stdout,
// /dev/fd/N, /proc/self/fd/N), or a file replaced whole once the run has ended whole.

#include <cstdio>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/exit_status.h"
#include "app/process/process_setup.h"
#include "app/process/replaced_file.h"
#include "terminal/console.h"
#include "terminal/terminal_caps.h"

namespace korvani {

class CommandOutput {
 public:
  ~CommandOutput();
  CommandOutput(CommandOutput&&) noexcept;
  CommandOutput& operator=(CommandOutput&&) noexcept;

  // Where `file` leads (none: standard output), for a result that messages call `what` ("the
  // report"). Standard output (also as -, /dev/stdout, /dev/fd/1) takes a console made with
  // `options`; another descriptor or a file takes data, without styles, in Unicode as
  // `options` says. Checked before anything is sent, and nothing made: a descriptor that was
  // closed or is not open for writing, or a file that cannot be written (ReplacedFile::open),
  // is said in one line on `messages`, and the status to end with given (write_failed).
  // With `paging`, the terminal on standard output, a result for standard output is held in
  // memory, made for that terminal's width, and written at finish(): through the pager when
  // it is taller than the terminal (page_if_taller), else as it is.
  static std::expected<CommandOutput, ExitStatus> open(
      const std::optional<std::string>& file, std::string_view what, const StandardStreams& streams,
      const ConsoleOptions& options, Console& messages, const TerminalCaps* paging = nullptr);

  // Where the result is written. A file's is held in memory until finish().
  Console& console() { return *console_; }

  // The program's status once the run that wrote the result ended with `run`. Standard output
  // or a descriptor: as output_status says. A file takes the result only when the run ended
  // whole (ok), and is left as it is when the result says the same but for the lines that
  // begin with `stamp`; otherwise it is kept as it was, which one line on `messages` says,
  // with why, and the status is the run's, or write_failed when the result could not be
  // written (said the same way; when the file was written in place and stopped part way, the
  // line says so instead).
  ExitStatus finish(ExitStatus run, Console& messages, std::string_view stamp = {});

 private:
  explicit CommandOutput(std::string_view what);
  // The result held for the pager, written to standard output through it or as it is.
  void write_held();

  std::string what_;
  std::unique_ptr<ReplacedFile> file_;  // the file replaced, if that is where the result goes
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, std::fclose};  // our own
  std::unique_ptr<Console> console_;
  struct HeldText;
  // A result for the pager, held in memory until finish(), and the terminal it is for.
  std::unique_ptr<HeldText> held_;
  TerminalCaps paging_;
};

// The program's status once a run that ended with `run` wrote to `output`, standard output or
// a descriptor: the run's, unless a write failed, which then decides it. A reader that has
// gone (a closed pipe) ends it quietly with ok; any other failure is write_failed, said on
// standard error as "korvani: cannot write {what}: {why}".
ExitStatus output_status(ExitStatus run, const Console& output, std::string_view what);

}  // namespace korvani
