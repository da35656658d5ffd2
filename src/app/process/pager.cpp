#include "app/process/pager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "app/process/environment.h"
#include "terminal/interrupt.h"

extern char** environ;

namespace korvani {
namespace {

constexpr std::string_view kDefaultPager = "less -FRX";

// Never handed to another program: the password, or the command that gives it.
constexpr std::string_view kSecretVariables[] = {"KORVANI_PASSWORD", "KORVANI_PASSWORD_COMMAND"};

// What git sets for its pager unless the user has: quit when the text fits one screen, keep
// colours, leave the screen as it is.
constexpr std::pair<std::string_view, std::string_view> kPagerDefaults[] = {{"LESS", "FRX"},
                                                                            {"LV", "-c"}};

std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// `text` whole into `fd`; stops at the first failure, a pager that has quit (EPIPE) included.
void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

pid_t spawn_pager(const std::string& command, int input_fd, std::vector<std::string> env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Every signal as a program started by a shell has it, whatever this process ignores or
  // blocks.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const sigset_t defaults = ending_signals();
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  std::string text = command;
  char* argv[] = {shell, flag, text.data(), nullptr};
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : -1;
}

// The pager's wait status once it has ended.
int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// While the pager shows, Ctrl-C is its own: this process ignores SIGINT (and SIGPIPE), and puts
// the terminal's mode back once the pager has ended, however it ended.
class PagerWait {
 public:
  PagerWait() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &interrupt_);
    // A pager that quits before it has read all is no failure: the write fails with EPIPE.
    sigaction(SIGPIPE, &ignore, &pipe_);
    has_mode_ = isatty(STDOUT_FILENO) == 1 && tcgetattr(STDOUT_FILENO, &mode_) == 0;
  }
  ~PagerWait() {
    if (has_mode_) tcsetattr(STDOUT_FILENO, TCSADRAIN, &mode_);
    sigaction(SIGPIPE, &pipe_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
  }
  PagerWait(const PagerWait&) = delete;
  PagerWait& operator=(const PagerWait&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction pipe_ {};
  termios mode_{};
  bool has_mode_ = false;
};

}  // namespace

std::optional<std::string> chosen_pager(const std::optional<std::string>& korvani_pager,
                                        const std::optional<std::string>& pager) {
  std::string chosen = korvani_pager.value_or(pager.value_or(std::string(kDefaultPager)));
  if (chosen.empty() || chosen == "cat") return std::nullopt;
  return chosen;
}

std::vector<std::string> pager_environment(std::span<const std::string> env) {
  std::vector<std::string> out;
  for (const std::string& entry : env) {
    const auto secret = std::find(std::begin(kSecretVariables), std::end(kSecretVariables),
                                  name_of(entry)) != std::end(kSecretVariables);
    if (!secret) out.push_back(entry);
  }
  for (const auto& [name, value] : kPagerDefaults) {
    const bool set = std::any_of(out.begin(), out.end(),
                                 [&](const std::string& entry) { return name_of(entry) == name; });
    if (!set) out.push_back(std::string(name) + "=" + std::string(value));
  }
  return out;
}

PagerEnd run_pager(const std::string& command, std::string_view text,
                   const std::vector<std::string>& env) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return PagerEnd::not_started;
  std::fflush(stdout);
  const pid_t pid = spawn_pager(command, pipe_fds[0], env);
  close(pipe_fds[0]);
  if (pid < 0) {
    close(pipe_fds[1]);
    return PagerEnd::not_started;
  }
  int status = 0;
  {
    PagerWait waiting;
    write_all(pipe_fds[1], text);
    close(pipe_fds[1]);
    status = wait_for(pid);
  }
  const bool missing =
      WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
  return missing ? PagerEnd::not_started : PagerEnd::shown;
}

bool page_if_taller(std::string_view text, const TerminalCaps& caps) {
  if (!taller_than_terminal(caps, text)) return false;
  const auto command = chosen_pager(env_value("KORVANI_PAGER"), env_value("PAGER"));
  if (!command) return false;
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  return run_pager(*command, text, pager_environment(env)) == PagerEnd::shown;
}

}  // namespace korvani
