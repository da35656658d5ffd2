#include "terminal/interrupt.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace korvani {
namespace {

// Read by the signal handlers: lock-free atomics and termios copies that are written only
// while `g_mode_fd` is -1, so a handler never sees them half-written.
std::atomic<int> g_mode_fd{-1};
termios g_saved_mode{};
termios g_mode_in_force{};
std::atomic<int> g_status_fd{-1};
std::atomic<int> g_lent_fd{-1};
// The process group a stop took the lent terminal's foreground from; 0 for none.
std::atomic<pid_t> g_lent_foreground{0};
std::atomic<InterruptCleanup> g_cleanup{nullptr};
std::atomic<const char*> g_removed_file{nullptr};
std::atomic<bool> g_leaving{false};
// Console writes under way, and whether this thread is inside one (a handler that interrupted
// it must not wait for itself).
std::atomic<int> g_writes{0};
thread_local bool t_writing = false;
std::atomic<unsigned> g_continues{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<pid_t>::is_always_lock_free);
static_assert(std::atomic<InterruptCleanup>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<unsigned>::is_always_lock_free);

// A byte in this pipe is an event not yet taken: poll() sees it whether the signal came
// before or during the wait, where a flag set before the wait would go unseen until a key.
int g_event_pipe[2] = {-1, -1};
constexpr char kResized = 'r';
constexpr char kContinued = 'c';

void write_all(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n <= 0) return;  // EINTR included: in a handler that is about to exit, give up
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

template <std::size_t N>
void write_text(int fd, const char (&text)[N]) {
  write_all(fd, text, N - 1);
}

void post_event(char event) {
  // A full pipe already holds events to take.
  [[maybe_unused]] const ssize_t n = write(g_event_pipe[1], &event, 1);
}

bool in_foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// Async-signal-safe calls only: tcsetpgrp, tcsetattr, write. SIGTTOU, which would stop a
// background process changing the terminal, is blocked in the handlers.
void restore_terminal() {
  const int lent_fd = g_lent_fd.load();
  if (lent_fd >= 0) tcsetpgrp(lent_fd, getpgrp());
  const int mode_fd = g_mode_fd.load();
  if (mode_fd >= 0) tcsetattr(mode_fd, TCSANOW, &g_saved_mode);
  const int status_fd = g_status_fd.load();
  // The cursor waits at the status line's start: erase from there down, show the cursor.
  if (status_fd >= 0) write_text(status_fd, "\r\x1b[J\x1b[?25h");
}

[[noreturn]] void leave(int status) {
  clean_up_for_exit();
  _exit(status);
}

extern "C" void on_ending_signal(int signal) { leave(128 + signal); }

// The system's own SIGPIPE or SIGXFSZ for a write of this process comes as if this process
// had sent it; that write fails, and the failure decides. One sent from outside ends the run.
extern "C" void on_write_signal(int signal, siginfo_t* info, void* /*context*/) {
  if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
  leave(128 + signal);
}

extern "C" void on_stop(int signal);

void set_handler(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);  // a second signal waits until this one is handled
  sigaction(signal, &action, nullptr);
}

// What a stop took from the program, given back: the mode it had set, its cursor hidden, the
// lent terminal's foreground. Touched only in the foreground: a shell that took the terminal
// back after the stop, also after SIGSTOP, which cannot be caught, set its own mode there.
void resume_terminal() {
  const int mode_fd = g_mode_fd.load();
  if (mode_fd >= 0 && in_foreground(mode_fd)) tcsetattr(mode_fd, TCSANOW, &g_mode_in_force);
  const int status_fd = g_status_fd.load();
  if (status_fd >= 0 && in_foreground(status_fd)) write_text(status_fd, "\x1b[?25l");
  const int lent_fd = g_lent_fd.load();
  const pid_t borrower = g_lent_foreground.exchange(0);
  if (lent_fd >= 0 && borrower > 0 && in_foreground(lent_fd)) {
    tcsetpgrp(lent_fd, borrower);
    kill(-borrower, SIGCONT);
  }
  // A status line is drawn again whole.
  g_continues.fetch_add(1);
}

// Stops as the default action does, which the system skips where no shell could continue the
// program (an orphaned process group: `xterm -e korvani`); then goes on as after SIGCONT.
void stop_here() {
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here, until SIGCONT
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  set_handler(SIGTSTP, on_stop);
}

extern "C" void on_stop(int /*signal*/) {
  const int saved_errno = errno;
  if (!g_leaving.load()) {
    const int lent_fd = g_lent_fd.load();
    const int mode_fd = g_mode_fd.load();
    const int status_fd = g_status_fd.load();
    // While lent, the terminal's foreground is the borrower's: still this program's to put back.
    if (lent_fd >= 0) {
      const pid_t borrower = tcgetpgrp(lent_fd);
      if (borrower > 0 && borrower != getpgrp()) g_lent_foreground.store(borrower);
    }
    if (lent_fd >= 0 || (mode_fd >= 0 && in_foreground(mode_fd)) ||
        (status_fd >= 0 && in_foreground(status_fd))) {
      restore_terminal();
    }
    stop_here();
    resume_terminal();  // also where the stop was skipped, and no SIGCONT comes
  }
  errno = saved_errno;
}

extern "C" void on_continue(int /*signal*/) {
  const int saved_errno = errno;
  if (!g_leaving.load()) resume_terminal();
  // What was drawn before the stop is above what the shell wrote since.
  post_event(kContinued);
  errno = saved_errno;
}

extern "C" void on_resize(int /*signal*/) {
  const int saved_errno = errno;
  post_event(kResized);
  errno = saved_errno;
}

void install_ending_handlers() {
  const sigset_t ending = ending_signals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGPIPE && signal != SIGXFSZ && sigismember(&ending, signal) == 1) {
      set_handler(signal, on_ending_signal, 0);
    }
  }
  struct sigaction write_signal {};
  write_signal.sa_sigaction = on_write_signal;
  write_signal.sa_flags = SA_SIGINFO | SA_RESTART;
  sigfillset(&write_signal.sa_mask);
  sigaction(SIGPIPE, &write_signal, nullptr);
  sigaction(SIGXFSZ, &write_signal, nullptr);
}

}  // namespace

// Those of the program's own faults (SIGSEGV and the like) are left to their defaults: what
// the program holds is not to be trusted once one comes.
sigset_t ending_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE,
                           SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGIO, SIGPWR, SIGSTKFLT}) {
    sigaddset(&signals, signal);
  }
  // SIGRTMIN is above the C library's own, which cannot be caught.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
  return signals;
}

void install_interrupt_handlers() {
  install_ending_handlers();
  // SA_RESTART: reads and writes go on; the prompts see the events in the pipe.
  if (pipe2(g_event_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  set_handler(SIGWINCH, on_resize);
  set_handler(SIGTSTP, on_stop);
  set_handler(SIGCONT, on_continue);
}

int terminal_events_fd() { return g_event_pipe[0]; }

TerminalEvents take_terminal_events() {
  TerminalEvents events;
  if (g_event_pipe[0] < 0) return events;
  char bytes[64];
  for (ssize_t n; (n = read(g_event_pipe[0], bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      events.resized = events.resized || bytes[i] == kResized;
      events.continued = events.continued || bytes[i] == kContinued;
    }
  }
  return events;
}

unsigned continue_count() { return g_continues.load(); }

void suspend() { kill(0, SIGTSTP); }

void remember_terminal_mode(int fd, const termios& saved, const termios& in_force) {
  g_mode_fd.store(-1);
  if (fd < 0) return;
  g_saved_mode = saved;
  g_mode_in_force = in_force;
  g_mode_fd.store(fd);
}

void forget_terminal_mode() { g_mode_fd.store(-1); }

void set_status_line_visible(int out_fd, bool visible) { g_status_fd.store(visible ? out_fd : -1); }

void remember_lent_terminal(int fd) {
  g_lent_foreground.store(0);
  g_lent_fd.store(fd < 0 ? -1 : fd);
}

void set_interrupt_cleanup(InterruptCleanup cleanup) { g_cleanup.store(cleanup); }

void remove_on_interrupt(const char* path) { g_removed_file.store(path); }

namespace {

// Until the writes other threads have begun end: at most 0.2 s, for a terminal that does not
// take output (stopped with Ctrl-S) must not hold the exit.
void wait_for_other_writes() {
  const int own = t_writing ? 1 : 0;
  const timespec pause_time{0, 1'000'000};
  for (int waited = 0; g_writes.load() > own && waited < 200; ++waited) {
    nanosleep(&pause_time, nullptr);
  }
}

}  // namespace

TerminalWrite::TerminalWrite() {
  g_writes.fetch_add(1);
  if (g_leaving.load()) {
    g_writes.fetch_sub(1);
    return;
  }
  allowed_ = true;
  t_writing = true;
}

TerminalWrite::~TerminalWrite() {
  if (!allowed_) return;
  t_writing = false;
  g_writes.fetch_sub(1);
}

void clean_up_for_exit() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  if (g_leaving.exchange(true)) {
    for (;;) pause();  // every signal blocked: until the first caller ends the process
  }
  wait_for_other_writes();
  if (const InterruptCleanup cleanup = g_cleanup.load()) cleanup();
  if (const char* path = g_removed_file.load()) unlink(path);
  restore_terminal();
}

}  // namespace korvani
