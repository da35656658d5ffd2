#include "support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace korvani::test {

PtySession::PtySession(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env, unsigned short cols,
                       unsigned short rows)
    : rows_(rows) {
  winsize size{};
  size.ws_col = cols;
  size.ws_row = rows;
  // Built before the fork: the child of a process with threads (a fake service) must not
  // allocate, as another thread may have held the allocator's lock at the fork.
  std::vector<std::string> env_text;
  for (const auto& [key, value] : env) env_text.push_back(key + "=" + value);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (auto& e : env_text) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it: ours is ignored, and exec would keep that
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::send(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

bool PtySession::read_some(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;  // EIO once the program has ended
  output_.append(buf, static_cast<size_t>(n));
  return true;
}

bool PtySession::wait_for(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !read_some(left)) {
      if (left.count() <= 0) return false;
      if (waitpid(pid_, &status_, WNOHANG) == pid_)
        return output_.find(text, matched_) != std::string::npos;
    }
  }
}

int PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (status_ < 0 && std::chrono::steady_clock::now() < deadline) {
    read_some(std::chrono::milliseconds(50));  // keep draining so the program never blocks
    if (waitpid(pid_, &status_, WNOHANG) != pid_) status_ = -1;
  }
  if (status_ < 0) return -1;
  while (read_some(std::chrono::milliseconds(0))) {
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

void PtySession::signal(int sig) { kill(pid_, sig); }

void PtySession::resize(unsigned short cols) {
  winsize size{};
  size.ws_col = cols;
  size.ws_row = rows_;
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

}  // namespace korvani::test
