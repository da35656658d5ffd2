#include "app/process/password_command.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "app/process/child_tree.h"
#include "app/process/environment.h"
#include "app/process/password_line.h"
#include "terminal/interrupt.h"
#include "terminal/lent_terminal.h"

extern char** environ;

namespace korvani {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Once the command has ended, output without a line end is taken when nothing more has come for
// this long: something the command left running may hold the output open and never write.
constexpr std::chrono::milliseconds kQuietAfterEnd{500};

std::unexpected<std::string> failed(std::string_view name, const std::string& why) {
  return failure(std::string(name) + " failed: " + why);
}

int ms_until(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// The child's wait status once it has ended, else no value. The child is left a zombie, so
// that its number, and its group's, cannot go to another process before it is reaped.
std::optional<int> exit_status(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return errno == EINTR ? std::nullopt : std::optional<int>(-1);
  }
  if (info.si_pid != pid) return std::nullopt;
  return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

enum class ReadOutcome { nothing, bytes, ended };

// Reads what `fd` holds within `wait_ms` into `line`. What follows a line that is done is read
// too, and dropped, so that a command still writing is never held up by a full pipe.
ReadOutcome read_ready(int fd, PasswordLineReader& line, int wait_ms) {
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, wait_ms) <= 0) return ReadOutcome::nothing;
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? ReadOutcome::nothing : ReadOutcome::ended;
  if (n == 0) return ReadOutcome::ended;
  line.take(std::string_view(buffer, static_cast<std::size_t>(n)));
  return ReadOutcome::bytes;
}

// Reads the child's output from `fd` into `line` until the child has ended and the line is
// decided: its LF came, the output ended, or, with some of it there, nothing more came for
// kQuietAfterEnd (what the command left running may keep the output open long after, or answer
// for it). Its exit status, or no value at the deadline. A command that failed is not waited
// for further: what it left running has no answer to give.
std::optional<int> collect(pid_t pid, int fd, SteadyClock::time_point deadline,
                           PasswordLineReader& line) {
  bool open = true;
  std::optional<int> status;
  SteadyClock::time_point quiet_since;  // the command's end, or the last output after it
  for (;;) {
    if (!status) {
      status = exit_status(pid);
      quiet_since = SteadyClock::now();
    }
    if (status && (*status != 0 || !open || line.done())) return status;
    if (status && line.started() && SteadyClock::now() - quiet_since >= kQuietAfterEnd) {
      return status;
    }
    if (SteadyClock::now() >= deadline) return std::nullopt;
    if (!open) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Short waits: the child's end is only seen between them.
    const ReadOutcome read = read_ready(fd, line, std::min(ms_until(deadline), 20));
    open = read != ReadOutcome::ended;
    if (read == ReadOutcome::bytes) quiet_since = SteadyClock::now();
  }
}

// The running command's process group, for the interrupt handlers; 0 when none runs.
std::atomic<pid_t> g_running{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void end_running_command() { end_child_tree(g_running.load()); }

// While a command runs, a signal that ends the program ends the command and all it started.
class RunningCommand {
 public:
  RunningCommand() {
    adopt_orphans(true);
    set_interrupt_cleanup(end_running_command);
  }
  ~RunningCommand() {
    set_interrupt_cleanup(nullptr);
    g_running.store(0);
    adopt_orphans(false);
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  void started(pid_t pid) { g_running.store(pid); }
  // Before the command is reaped: its number may then go to another process.
  void ended() { g_running.store(0); }
};

// Starts `command` in a process group of its own, with its output into `out_fd`, and on the
// terminal `tty` (when >= 0) as its standard input and in the terminal's foreground; its pid
// or -1.
pid_t spawn_command(const std::string& command, int out_fd, int tty) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (tty >= 0) {
    posix_spawn_file_actions_adddup2(&actions, tty, STDIN_FILENO);
    // In the child, once its group exists: a read from the terminal before it is the
    // foreground would stop the command.
    posix_spawn_file_actions_addtcsetpgrp_np(&actions, tty);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that a command past its time is killed with all it started; no
  // signal that would end it is ignored there, whatever this program was started with.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  const sigset_t defaults = ending_signals();
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  std::string text = command;
  char* argv[] = {shell, flag, text.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : -1;
}

std::string status_words(int status) {
  if (status == 127) return "command not found";  // as /bin/sh reports it
  return "exit status " + std::to_string(status);
}

// A command that ended by the Ctrl-C or Ctrl-\ typed for it ends the program as the key
// would have outside it.
void pass_on_keyboard_signal(int status) {
  for (const int signal : {SIGINT, SIGQUIT}) {
    if (status == 128 + signal) raise(signal);
  }
}

}  // namespace

Result<std::string> run_password_command(const std::string& command, std::string_view name,
                                         std::chrono::milliseconds limit, CommandTerminal use) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return failed(name, "cannot start it");
  std::optional<LentTerminal> terminal;
  if (use == CommandTerminal::lent_in_foreground) terminal.emplace();
  const int tty = terminal ? terminal->fd() : -1;
  RunningCommand running;
  const pid_t pid = spawn_command(command, pipe_fds[1], tty);
  close(pipe_fds[1]);
  if (pid < 0) {
    close(pipe_fds[0]);
    return failed(name, "cannot start it");
  }
  running.started(pid);
  const auto deadline = SteadyClock::now() + limit;
  PasswordLineReader line;
  const std::optional<int> status = collect(pid, pipe_fds[0], deadline, line);
  close(pipe_fds[0]);
  if (!status) {
    end_child_tree(pid);
    return failed(
        name, fmt::format("no answer within {:g} s", static_cast<double>(limit.count()) / 1000));
  }
  running.ended();
  waitpid(pid, nullptr, 0);
  if (tty >= 0) {
    terminal->give_back();
    pass_on_keyboard_signal(*status);
  }
  if (*status != 0) return failed(name, status_words(*status));
  PasswordLine password = line.result();
  if (!password) return failed(name, password_fault_words(password.error(), "in its output"));
  return std::move(*password);
}

std::chrono::milliseconds password_command_limit() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(60) *
                                                               timeout_scale());
}

}  // namespace korvani
