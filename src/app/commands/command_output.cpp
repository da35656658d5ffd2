#include "app/commands/command_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/process/named_descriptor.h"
#include "app/process/pager.h"

namespace korvani {
namespace {

// "korvani: cannot write {what}: {why}".
std::string cannot_write(std::string_view what, std::string_view why) {
  return "korvani: cannot write " + std::string(what) + ": " + std::string(why);
}

// How the program ends when its output could not be written. A reader that has gone (a
// closed pipe): nothing more could be shown, so it ends quietly. A full disk or a broken
// device: a report that was not written must not pass for one.
ExitStatus failed_output_status(int error) {
  return error == EPIPE ? ExitStatus::ok : ExitStatus::write_failed;
}

// Why a file was kept after a run that ended with `run`, not ok.
std::string kept_reason(ExitStatus run) {
  switch (run) {
    case ExitStatus::login_failed:
      return "the sign-in failed";
    case ExitStatus::usage:
      return "nothing was asked of the service";
    case ExitStatus::nothing_retrieved:
      return "nothing could be retrieved";
    case ExitStatus::incomplete:
      return "a part of the period could not be retrieved";
    case ExitStatus::ok:
    case ExitStatus::write_failed:
      break;
  }
  return "the run did not end whole";
}

// A stream of our own on the descriptor `fd` the program was given: the same open file, so
// its offset and append mode are shared, and nothing is reopened or cut.
Result<std::FILE*> stream_on(int fd) {
  if (auto given = check_given_for_writing(fd); !given) return failure(given.error());
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return failure(std::strerror(errno));
  std::FILE* stream = fdopen(copy, "w");
  if (stream == nullptr) {
    const int error = errno;
    close(copy);
    return failure(std::strerror(error));
  }
  return stream;
}

}  // namespace

// Text written into memory; its stream and buffer live here, where open_memstream may update
// them, however the output is moved.
struct CommandOutput::HeldText {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);

  HeldText() = default;
  HeldText(const HeldText&) = delete;
  HeldText& operator=(const HeldText&) = delete;
  ~HeldText() {
    if (stream != nullptr) std::fclose(stream);
    std::free(data);
  }
};

CommandOutput::CommandOutput(std::string_view what) : what_(what) {}
CommandOutput::~CommandOutput() = default;
CommandOutput::CommandOutput(CommandOutput&&) noexcept = default;
CommandOutput& CommandOutput::operator=(CommandOutput&&) noexcept = default;

std::expected<CommandOutput, ExitStatus> CommandOutput::open(
    const std::optional<std::string>& file, std::string_view what, const StandardStreams& streams,
    const ConsoleOptions& options, Console& messages, const TerminalCaps* paging) {
  CommandOutput output(what);
  const std::optional<int> fd = file ? named_descriptor(*file) : 1;
  const auto refuse = [&](std::string_view name, std::string_view why) {
    messages.print({{cannot_write(name, why), Style::red}});
    return std::unexpected(ExitStatus::write_failed);
  };
  if (fd == 1) {
    // Nowhere to write the output: say so before anything is sent.
    if (streams.stdout_closed) return refuse(what, std::strerror(EBADF));
    if (paging != nullptr) output.held_ = std::make_unique<HeldText>();
    if (output.held_ && output.held_->stream != nullptr) {
      output.paging_ = *paging;
      ConsoleOptions held_options = options;
      held_options.columns = paging->stdout_columns;
      output.console_ = std::make_unique<Console>(output.held_->stream, held_options);
    } else {
      output.held_.reset();
      output.console_ = std::make_unique<Console>(stdout, options);
    }
  } else if (fd) {
    if (streams.closed(*fd)) return refuse(*file, std::strerror(EBADF));
    auto stream = stream_on(*fd);
    if (!stream) return refuse(*file, stream.error());
    output.stream_.reset(*stream);
    output.console_ = std::make_unique<Console>(
        *stream, ConsoleOptions{.terminal = isatty(*fd) == 1, .unicode = options.unicode});
  } else {
    output.file_ = std::make_unique<ReplacedFile>();
    if (auto opened = output.file_->open(*file); !opened) return refuse(*file, opened.error());
    output.console_ = std::make_unique<Console>(output.file_->stream(),
                                                ConsoleOptions{.unicode = options.unicode});
  }
  return output;
}

void CommandOutput::write_held() {
  std::fclose(held_->stream);  // the buffer and its size are final only now
  held_->stream = nullptr;
  const std::string_view text(held_->data, held_->size);
  console_ = std::make_unique<Console>(stdout, ConsoleOptions{});
  if (!page_if_taller(text, paging_)) console_->write_raw(text);
  held_.reset();
}

ExitStatus CommandOutput::finish(ExitStatus run, Console& messages, std::string_view stamp) {
  if (held_) write_held();
  if (!file_) return output_status(run, *console_, what_);
  const std::string& path = file_->path();
  std::string why;
  ExitStatus status = ExitStatus::write_failed;
  if (const int error = console_->write_error(); error != 0) {
    why = what_ + " could not be written: " + std::strerror(error);
  } else if (run != ExitStatus::ok) {
    why = kept_reason(run);
    status = run;
  } else if (auto committed = file_->commit(stamp); !committed) {
    if (committed.error().written_in_part) {
      messages.print(
          {{"korvani: wrote only a part of " + what_ + " to " + path + ": " + committed.error().why,
            Style::red}});
      return ExitStatus::write_failed;
    }
    why = what_ + " could not be written: " + committed.error().why;
  } else {
    return ExitStatus::ok;
  }
  messages.print({{"korvani: kept " + path + " as it was: " + why, Style::red}});
  return status;
}

ExitStatus output_status(ExitStatus run, const Console& output, std::string_view what) {
  const int error = output.write_error();
  if (error == 0) return run;
  if (error != EPIPE) {
    Console(stderr, ConsoleOptions{}).write_raw(cannot_write(what, std::strerror(error)) + "\n");
  }
  return failed_output_status(error);
}

}  // namespace korvani
