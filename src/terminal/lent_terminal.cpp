#include "terminal/lent_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "terminal/interrupt.h"

namespace korvani {
namespace {

// A process outside the foreground that changes the terminal is stopped by SIGTTOU unless it
// blocks the signal.
class TtouBlocked {
 public:
  TtouBlocked() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &before_);
  }
  ~TtouBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  TtouBlocked(const TtouBlocked&) = delete;
  TtouBlocked& operator=(const TtouBlocked&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

LentTerminal::LentTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  // In the background (`korvani &`) the terminal is not ours to lend.
  if (tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &saved_) != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
  termios quiet = saved_;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;
  remember_terminal_mode(fd_, saved_, quiet);
  remember_lent_terminal(fd_);
  tcsetattr(fd_, TCSANOW, &quiet);
}

LentTerminal::~LentTerminal() { give_back(); }

void LentTerminal::give_back() {
  if (fd_ < 0) return;
  {
    const TtouBlocked blocked;
    tcsetpgrp(fd_, getpgrp());
    tcsetattr(fd_, TCSAFLUSH, &saved_);
  }
  remember_lent_terminal(-1);
  forget_terminal_mode();
  close(fd_);
  fd_ = -1;
}

}  // namespace korvani
