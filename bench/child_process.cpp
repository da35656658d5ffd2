/*
 * Starts one child program with posix_spawn and measures it through a pipe on its standard output.
 * run_child hands over any input, reads the output to its end, and only then reaps the child, so a
 * child that prints a lot cannot block on a full pipe while the parent waits for its exit. The
 * times to the marker and to the exit are both counted from one start taken just before the spawn.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace korvani::bench {
namespace {

// The pointers borrow the text of `texts`, which must outlive them unchanged. The null at the end
// closes the list, as argv and envp require.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (const auto& text : texts) result.push_back(const_cast<char*>(text.c_str()));
  result.push_back(nullptr);
  return result;
}

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole input is written at once: our inputs are a few bytes, far below a pipe's size.
void feed(int fd, const std::string& input) {
  std::size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Closing the write end gives the child its end of input.
  close(fd);
}

void read_all(int fd, const ChildRun& run, Clock::time_point start, ChildResult& result) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
    // Searching all the output so far finds a marker split between two reads. A time below zero
    // means not seen yet, so later output leaves the first arrival's time alone.
    if (result.seconds_to_marker < 0 && result.out.find(run.marker) != std::string::npos) {
      result.seconds_to_marker = since(start);
    }
  }
  close(fd);
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Exit status 3 gives 3, and death by signal 9 gives 137.
int decoded(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

ChildResult run_child(const ChildRun& run) {
  int out[2], in[2] = {-1, -1};
  // O_CLOEXEC closes the pipe's own descriptors in the child at exec; the copies that dup2 makes
  // on 0 and 1 lack the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (run.input && pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.input) {
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  auto argv = pointers(run.args);
  auto envp = pointers(run.env);
  ChildResult result;
  const auto start = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, read_all would never see end of file.
  close(out[1]);
  if (run.input) close(in[0]);
  if (failed != 0) throw std::runtime_error("cannot start " + run.args[0]);
  if (run.input) feed(in[1], *run.input);
  read_all(out[0], run, start, result);
  int status = 0;
  rusage usage{};
  // Only an interrupted wait is repeated.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.seconds_to_exit = since(start);
  result.status = decoded(status);
  result.max_rss_kib = usage.ru_maxrss;
  result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return result;
}

std::vector<std::string> inherited_env(const std::vector<std::string>& names) {
  std::vector<std::string> env;
  for (const auto& name : names) {
    if (const char* value = std::getenv(name.c_str())) env.push_back(name + "=" + value);
  }
  return env;
}

}  // namespace korvani::bench
