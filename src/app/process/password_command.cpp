#include "app/process/password_command.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "app/process/credentials.h"
#include "app/process/environment.h"

extern char** environ;

namespace korvani {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The rest of the output is not read.
constexpr std::size_t kMaxOutput = kMaxPasswordBytes;

std::unexpected<std::string> failed(const std::string& why) {
  return failure("KORVANI_PASSWORD_COMMAND failed: " + why);
}

int ms_until(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// The child's exit status once it has ended, else no value.
std::optional<int> exit_status(pid_t pid) {
  int status = 0;
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (done < 0 && errno != EINTR) return -1;
  return std::nullopt;
}

// Reads the child's output from `fd` into `out` until the child has ended and either the
// output has ended or holds a whole line (something the command left running may keep the
// output open long after); its exit status, or no value at the deadline.
std::optional<int> collect(pid_t pid, int fd, SteadyClock::time_point deadline, std::string& out) {
  char buffer[4096];
  bool output_ended = false;
  std::optional<int> status;
  for (;;) {
    if (!status) status = exit_status(pid);  // reaped once: a second wait would find no child
    if (status && (output_ended || out.find('\n') != std::string::npos)) return status;
    if (SteadyClock::now() >= deadline) return std::nullopt;
    if (output_ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Short waits: the child's end is only seen between them.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, std::min(ms_until(deadline), 20)) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      output_ended = true;
    } else if (out.size() < kMaxOutput) {
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

Result<std::string> run_password_command(const std::string& command,
                                         std::chrono::milliseconds limit) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return failed("cannot start it");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that a command past its time is killed with all it started; the
  // signals this program ignores are not ignored there.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  std::string text = command;
  char* argv[] = {shell, flag, text.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return failed("cannot start it");
  }
  const auto deadline = SteadyClock::now() + limit;
  std::string output;
  const std::optional<int> status = collect(pid, pipe_fds[0], deadline, output);
  close(pipe_fds[0]);
  if (!status) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return failed(
        fmt::format("no answer within {:g} s", static_cast<double>(limit.count()) / 1000));
  }
  if (*status != 0) return failed("exit status " + std::to_string(*status));
  std::string line = output.substr(0, output.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return failed("no password in its output");
  return line;
}

std::chrono::milliseconds password_command_limit() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(5) *
                                                               timeout_scale());
}

}  // namespace korvani
