#pragma once
// A part of a test run as a user who is not root, where root's privileges would hide what is
// tested (root may write a file whatever its mode says), and files of other users.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace korvani::test {

// Who the tests act as when they run as root and must not be: nobody.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Whether the tests run as root: only root can make a file another user's.
inline bool running_as_root() { return geteuid() == 0; }

// What `work` gives, run without root's privileges: in a child process as kOtherUser when the
// tests run as root, else right here. None when the child could not drop them or ended
// otherwise. The child must not be left to threads: none may run while it forks.
inline std::optional<std::string> unprivileged(const std::function<std::string()>& work) {
  if (!running_as_root()) return work();
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      _exit(1);
    }
    const std::string answer = work();
    for (std::size_t done = 0; done < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(fds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return answer;
}

// Gives `path` to the user unprivileged() runs as, so that it may write there (nothing to do
// when the tests do not run as root); whether that could be done.
inline bool give_to_unprivileged(const std::string& path) {
  return !running_as_root() || chown(path.c_str(), kOtherUser, kOtherGroup) == 0;
}

}  // namespace korvani::test
