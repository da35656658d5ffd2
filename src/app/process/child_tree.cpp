#include "app/process/child_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace korvani {
namespace {

// Deeper trees than this, or children that outrun the killing, are left to the system.
constexpr int kMaxLevels = 256;
constexpr std::size_t kMaxPerLevel = 256;

// The number that `text` of `size` bytes starts with; -1 when it does not.
long leading_number(const char* text, std::size_t size) {
  if (size == 0 || text[0] < '0' || text[0] > '9') return -1;
  long value = 0;
  for (std::size_t i = 0; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > 100'000'000) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The parent of process `pid` from /proc/<pid>/stat ("pid (name) state ppid ..."), or -1.
// The name may hold spaces and parentheses: the last ')' ends it.
pid_t parent_of(long pid) {
  char path[32] = "/proc/";
  char digits[24];
  int n = 0;
  for (long rest = pid; rest > 0 && n < 20; rest /= 10)
    digits[n++] = static_cast<char>('0' + rest % 10);
  int at = 6;
  while (n > 0) path[at++] = digits[--n];
  for (const char* rest = "/stat"; *rest != '\0';) path[at++] = *rest++;
  path[at] = '\0';
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char stat[512];
  const ssize_t size = read(fd, stat, sizeof stat);
  close(fd);
  if (size <= 0) return -1;
  ssize_t close_paren = size - 1;
  while (close_paren >= 0 && stat[close_paren] != ')') --close_paren;
  // ") S 1234 ..."
  const ssize_t ppid_at = close_paren + 4;
  if (close_paren < 0 || ppid_at >= size) return -1;
  return static_cast<pid_t>(
      leading_number(stat + ppid_at, static_cast<std::size_t>(size - ppid_at)));
}

// Kills every child of this process it finds in /proc, noting up to kMaxPerLevel of them in
// `found`; how many it noted.
std::size_t kill_children(pid_t self, pid_t (&found)[kMaxPerLevel]) {
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  std::size_t count = 0;
  alignas(8) char entries[4096];
  for (;;) {
    const long size = syscall(SYS_getdents64, proc, entries, sizeof entries);
    if (size <= 0) break;
    for (long at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      std::size_t length = 0;
      while (name[length] != '\0') ++length;
      const long pid = leading_number(name, length);
      if (pid <= 0 || parent_of(pid) != self) continue;
      kill(static_cast<pid_t>(pid), SIGKILL);
      if (count < kMaxPerLevel) found[count++] = static_cast<pid_t>(pid);
    }
  }
  close(proc);
  return count;
}

}  // namespace

void adopt_orphans(bool on) { prctl(PR_SET_CHILD_SUBREAPER, on ? 1 : 0, 0, 0, 0); }

void end_child_tree(pid_t group) {
  if (group > 0) kill(-group, SIGKILL);
  const pid_t self = getpid();
  pid_t found[kMaxPerLevel];
  for (int level = 0; level < kMaxLevels; ++level) {
    const std::size_t count = kill_children(self, found);
    if (count == 0) return;
    // Once a child is reaped, the children it leaves are this process's: the next level.
    for (std::size_t i = 0; i < count; ++i) {
      while (waitpid(found[i], nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

}  // namespace korvani
