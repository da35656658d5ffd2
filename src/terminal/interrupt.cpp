#include "terminal/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace korvani {
namespace {

// Read by the signal handler: lock-free atomics and a termios copy that is written only
// while `g_mode_fd` is -1, so the handler never sees it half-written.
std::atomic<int> g_mode_fd{-1};
termios g_saved_mode{};
std::atomic<int> g_status_fd{-1};
std::atomic<int> g_lent_fd{-1};
std::atomic<InterruptCleanup> g_cleanup{nullptr};
std::atomic<const char*> g_removed_file{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<InterruptCleanup>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);

void write_all(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n <= 0) return;  // EINTR included: in a handler that is about to exit, give up
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe calls only: tcsetpgrp, tcsetattr, write. SIGTTOU, which would stop a
// background process changing the terminal, is blocked in the handler.
void restore_terminal() {
  const int lent_fd = g_lent_fd.load();
  if (lent_fd >= 0) tcsetpgrp(lent_fd, getpgrp());
  const int mode_fd = g_mode_fd.load();
  if (mode_fd >= 0) tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
  const int status_fd = g_status_fd.load();
  if (status_fd >= 0) {
    // The cursor waits at the status line's start: erase from there down, show the cursor.
    static constexpr char kClear[] = "\r\x1b[J\x1b[?25h";
    write_all(status_fd, kClear, sizeof kClear - 1);
  }
}

// A byte in this pipe is a resize not yet taken: poll() sees it whether the signal came
// before or during the wait, where a flag set before the wait would go unseen until a key.
int g_resize_pipe[2] = {-1, -1};

extern "C" void on_resize(int /*signal*/) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a resize to take.
  [[maybe_unused]] const ssize_t n = write(g_resize_pipe[1], &byte, 1);
  errno = saved;
}

extern "C" void on_interrupt(int signal) {
  if (const InterruptCleanup cleanup = g_cleanup.load()) cleanup();
  if (const char* path = g_removed_file.load()) unlink(path);
  restore_terminal();
  _exit(128 + signal);
}

}  // namespace

void install_interrupt_handlers() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigfillset(&action.sa_mask);  // a second signal waits until the first has exited
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);

  // SA_RESTART: writes and reads go on; the prompts see the resize in the pipe.
  if (pipe2(g_resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
}

int resize_fd() { return g_resize_pipe[0]; }

bool take_resize() {
  if (g_resize_pipe[0] < 0) return false;
  char bytes[64];
  bool taken = false;
  while (read(g_resize_pipe[0], bytes, sizeof bytes) > 0) taken = true;
  return taken;
}

void remember_terminal_mode(int fd) {
  g_mode_fd.store(-1);
  if (fd < 0) return;
  if (tcgetattr(fd, &g_saved_mode) != 0) return;
  g_mode_fd.store(fd);
}

void forget_terminal_mode() { g_mode_fd.store(-1); }

void set_status_line_visible(int out_fd, bool visible) { g_status_fd.store(visible ? out_fd : -1); }

void remember_lent_terminal(int fd) { g_lent_fd.store(fd < 0 ? -1 : fd); }

void set_interrupt_cleanup(InterruptCleanup cleanup) { g_cleanup.store(cleanup); }

void remove_on_interrupt(const char* path) { g_removed_file.store(path); }

}  // namespace korvani
