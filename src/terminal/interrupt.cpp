#include "terminal/interrupt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

namespace korvani {
namespace {

// Read by the signal handler: lock-free atomics and a termios copy that is written only
// while `g_mode_fd` is -1, so the handler never sees it half-written.
std::atomic<int> g_mode_fd{-1};
termios g_saved_mode{};
std::atomic<int> g_status_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void write_all(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n <= 0) return;  // EINTR included: in a handler that is about to exit, give up
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe calls only: tcsetattr, write.
void restore_terminal() {
  const int mode_fd = g_mode_fd.load();
  if (mode_fd >= 0) tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
  const int status_fd = g_status_fd.load();
  if (status_fd >= 0) {
    static constexpr char kClear[] = "\r\x1b[2K\x1b[?25h";  // erase the line, show the cursor
    write_all(status_fd, kClear, sizeof kClear - 1);
  }
}

std::atomic<bool> g_resized{false};

extern "C" void on_resize(int /*signal*/) { g_resized.store(true); }

extern "C" void on_interrupt(int signal) {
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

  // SA_RESTART: writes and reads go on; only the prompts' poll() sees the resize.
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
}

bool take_resize() { return g_resized.exchange(false); }

void remember_terminal_mode(int fd) {
  g_mode_fd.store(-1);
  if (fd < 0) return;
  if (tcgetattr(fd, &g_saved_mode) != 0) return;
  g_mode_fd.store(fd);
}

void forget_terminal_mode() { g_mode_fd.store(-1); }

void set_status_line_visible(int out_fd, bool visible) { g_status_fd.store(visible ? out_fd : -1); }

void exit_restoring_terminal(int status) {
  restore_terminal();
  _exit(status);
}

}  // namespace korvani
