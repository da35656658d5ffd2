#pragma once
// Every way out puts back what the program changed: the signals that end it, a stop (Ctrl-Z)
// until it continues, and whatever ends it at once (running out of memory).

#include <signal.h>
#include <termios.h>

namespace korvani {

// Installs the handlers:
// - every signal whose default ends the process and that can be caught, but for those of the
//   program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT): SIGHUP,
//   SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGXCPU, SIGXFSZ, SIGPROF,
//   SIGVTALRM, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals run clean_up_for_exit() and
//   exit with 128 + the signal's number (130 for Ctrl-C), leaving no core file. SIGPIPE and
//   SIGXFSZ that the system sends for a write of this process's own (its reader gone, a file
//   past `ulimit -f`) end nothing: that write fails with EPIPE or EFBIG, as any failed write.
// - SIGTSTP (Ctrl-Z) puts the terminal back as an exit does, then stops the program (unless
//   no shell could continue it: an orphaned process group); going on, and on SIGCONT, the mode
//   the program had set is set again, a hidden cursor hidden again, and the status line drawn
//   again (continue_count); after SIGCONT the prompts draw themselves again too
//   (take_terminal_events). The terminal is touched only while the program is in its
//   foreground.
// - SIGWINCH: take_terminal_events.
void install_interrupt_handlers();

// The signals whose handlers end the program, as listed above: what a thread blocks while it
// changes what the handlers undo (a temporary file made and not yet registered).
sigset_t ending_signals();

// Readable while a change of the terminal's size (SIGWINCH) or a continue after a stop
// (SIGCONT) has not been taken; -1 before the handlers are installed.
int terminal_events_fd();
struct TerminalEvents {
  bool resized = false;    // the terminal changed size
  bool continued = false;  // the program was stopped and continued: what it drew is gone
};
// What happened since the last call, however many times each did.
TerminalEvents take_terminal_events();
// How many times the program has gone on after a stop (or SIGCONT) so far.
unsigned continue_count();

// Stops the program as Ctrl-Z stops it where the terminal turns the key into SIGTSTP (a
// raw-mode prompt reads the key instead): its process group is sent SIGTSTP.
void suspend();

// Raw-mode prompts, a lent terminal and the status indicator register what must be undone.
// The terminal `fd` goes back to `saved` on the way out and while the program is stopped, and
// to `in_force` when it continues. forget_terminal_mode() clears it.
void remember_terminal_mode(int fd, const termios& saved, const termios& in_force);
void forget_terminal_mode();
void set_status_line_visible(int out_fd, bool visible);

// A child the program waits for lent the terminal `fd`: the handlers make this process's
// group its foreground again before they restore its mode, and after a stop give the
// foreground back to the group that had it. `fd` < 0: nothing lent.
void remember_lent_terminal(int fd);

// Run by the handlers first, to end what the program started (async-signal-safe only);
// nullptr for nothing.
using InterruptCleanup = void (*)();
void set_interrupt_cleanup(InterruptCleanup cleanup);

// A file the handlers remove (a temporary file not yet in place), or nullptr for none. One at
// a time; `path` must stay valid while it is set.
void remove_on_interrupt(const char* path);

// Held around each write to the terminal's output by the console: the clean-up for an exit
// waits (a bounded time) for a write another thread has begun, and once the program is leaving
// no write may begin, so nothing a thread draws lands after the clean-up's last line.
class TerminalWrite {
 public:
  TerminalWrite();
  ~TerminalWrite();
  TerminalWrite(const TerminalWrite&) = delete;
  TerminalWrite& operator=(const TerminalWrite&) = delete;
  // False once the program is leaving: write nothing.
  bool allowed() const { return allowed_; }

 private:
  bool allowed_ = false;
};

// What every way out does before the process ends: the cleanup run, the file removed, the
// terminal put back (its foreground and mode, the status line erased, the cursor shown).
// The caller then ends the process. Blocks every signal of the calling thread first and does
// it once: a second caller, in another thread, waits for the first to end the process.
// Async-signal-safe.
void clean_up_for_exit();

}  // namespace korvani
