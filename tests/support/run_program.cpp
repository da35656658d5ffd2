#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace korvani::test {
namespace {

struct Pipes {
  int in[2], out[2], err[2];
};

// What execve takes, built before the fork: the child of a process with threads (a fake
// service) must not allocate, as another thread may have held the allocator's lock.
struct ExecArgs {
  std::vector<std::string> env_text;
  std::vector<char*> argv, envp;

  explicit ExecArgs(const ProgramRun& run) {
    for (const auto& [key, value] : run.env) env_text.push_back(key + "=" + value);
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    for (auto& e : env_text) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
  }
};

// `path` opened in the child (no allocation) as descriptor `fd`.
void redirect(const std::string& path, int fd) {
  const int file = open(path.c_str(), O_WRONLY);
  if (file < 0 || dup2(file, fd) < 0) _exit(126);
  close(file);
}

[[noreturn]] void exec_child(const ProgramRun& run, const ExecArgs& exec, Pipes& p) {
  if (run.close_stdin) {
    close(0);
  } else {
    dup2(p.in[0], 0);
  }
  dup2(p.out[1], 1);
  dup2(p.err[1], 2);
  for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]}) close(fd);
  if (run.no_stdout) close(1);
  if (!run.stdout_path.empty()) redirect(run.stdout_path, 1);
  if (run.no_stderr) close(2);
  if (!run.stderr_path.empty()) redirect(run.stderr_path, 2);
  if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
  signal(SIGPIPE, SIG_DFL);  // as a shell starts it: ours is ignored, and exec would keep that
  // No controlling terminal either: run from a terminal, the tests would otherwise share it,
  // and a password command would be lent it.
  setsid();
  execve(exec.argv[0], exec.argv.data(), exec.envp.data());
  _exit(127);
}

using Deadline = std::chrono::steady_clock::time_point;

// Feeds the input and drains both outputs until they close or the deadline passes.
bool pump(const ProgramRun& run, Pipes& p, ProgramResult& result, Deadline deadline) {
  size_t written = 0;
  int& in_fd = p.in[1];
  if (run.input.empty()) close(in_fd), in_fd = -1;
  int open_outputs = (p.out[0] >= 0 ? 1 : 0) + (p.err[0] >= 0 ? 1 : 0);
  while (open_outputs > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[3] = {{p.out[0], POLLIN, 0}, {p.err[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    if (poll(fds, in_fd >= 0 ? 3 : 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        (i == 0 ? p.out[0] : p.err[0]) = -1;
        --open_outputs;
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in_fd, run.input.data() + written, run.input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n <= 0 || written == run.input.size()) close(in_fd), in_fd = -1;
    }
  }
  return true;
}

// The child's wait status, once it has ended before the deadline.
std::optional<int> wait_until(pid_t pid, Deadline deadline) {
  int status = 0;
  for (pid_t ended; (ended = waitpid(pid, &status, WNOHANG)) != pid;) {
    if (ended < 0 && errno != EINTR) return status;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

}  // namespace

ProgramResult run_program(const ProgramRun& run) {
  signal(SIGPIPE, SIG_IGN);
  Pipes p{};
  if (pipe2(p.in, O_CLOEXEC) || pipe2(p.out, O_CLOEXEC) || pipe2(p.err, O_CLOEXEC)) return {};
  // Before the fork: the very first write already finds no reader.
  if (run.close_stdout) close(p.out[0]), p.out[0] = -1;
  if (run.close_stderr) close(p.err[0]), p.err[0] = -1;
  const ExecArgs exec(run);
  const pid_t pid = fork();
  if (pid == 0) exec_child(run, exec, p);
  close(p.in[0]);
  close(p.out[1]);
  close(p.err[1]);
  ProgramResult result;
  const Deadline deadline = std::chrono::steady_clock::now() + run.timeout;
  std::optional<int> ended;
  if (pump(run, p, result, deadline)) ended = wait_until(pid, deadline);
  for (int fd : {p.in[1], p.out[0], p.err[0]}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  result.timed_out = !ended;
  if (ended) {
    status = *ended;
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace korvani::test
