#include "app/process/process_setup.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace korvani {
namespace {

// True when `fd` was closed and now holds /dev/null. Descriptors are taken lowest first, so
// opening in the order 0, 1, 2 lands each one where it belongs.
bool reopen_if_closed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
}

}  // namespace

StandardStreams secure_process_start() {
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  StandardStreams streams;
  streams.stdin_closed = reopen_if_closed(STDIN_FILENO);
  streams.stdout_closed = reopen_if_closed(STDOUT_FILENO);
  streams.stderr_closed = reopen_if_closed(STDERR_FILENO);
  return streams;
}

}  // namespace korvani
