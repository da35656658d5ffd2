#pragma once
// Leaving cleanly on Ctrl-C, SIGTERM, a hang-up or SIGQUIT outside a prompt.

namespace korvani {

// Installs handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT that put the terminal back as it
// was (cooked mode, cursor visible, status line cleared) and exit with 128 + the signal's
// number (130 for Ctrl-C). SIGQUIT leaves no core file.
// Also ignores SIGPIPE and SIGXFSZ so a closed pipe or a file past the size limit becomes a
// write error, not a crash.
void install_interrupt_handlers();

// Readable while a change of the terminal's size (SIGWINCH, also handled by
// install_interrupt_handlers) has not been taken; -1 before the handlers are installed.
int resize_fd();
// True once after the terminal changed size, however many times it did.
bool take_resize();

// Raw-mode prompts and the status indicator register what must be undone.
// `fd` < 0 clears the saved mode.
void remember_terminal_mode(int fd);
void forget_terminal_mode();
void set_status_line_visible(int out_fd, bool visible);

// A child the program waits for lent the terminal `fd`: the handlers make this process's
// group its foreground again before they restore its mode. `fd` < 0: nothing lent.
void remember_lent_terminal(int fd);

// Run by the handlers first, to end what the program started (async-signal-safe only);
// nullptr for nothing.
using InterruptCleanup = void (*)();
void set_interrupt_cleanup(InterruptCleanup cleanup);

// A file the handlers remove (a temporary file not yet in place), or nullptr for none. One at
// a time; `path` must stay valid while it is set.
void remove_on_interrupt(const char* path);

}  // namespace korvani
