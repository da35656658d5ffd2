// The handlers of every way out, each run in a child process of its own: a signal that ends the
// program runs the registered cleanup, removes the registered file, erases the status line and
// shows the cursor, and exits with 128 + its number; the system's own SIGPIPE and SIGXFSZ for a
// write that fails end nothing.

#include "terminal/interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/status_indicator.h"

namespace korvani {
namespace {

// Where the child's cleanup leaves its mark; set before the fork.
const char* g_cleaned_mark = nullptr;

void leave_mark() { close(open(g_cleaned_mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600)); }

// Every signal whose default ends the process and that can be caught, but for those of a
// program's own faults.
std::vector<int> signals_that_end_a_program() {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGALRM,
                              SIGUSR1, SIGUSR2,   SIGPIPE, SIGXCPU, SIGXFSZ,
                              SIGPROF, SIGVTALRM, SIGIO,   SIGPWR,  SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

class InterruptHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    g_cleaned_mark = mark.c_str();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  const std::string folder =
      ::testing::TempDir() + "korvani_interrupt_" + std::to_string(getpid()) + "/";
  const std::string mark = folder + "cleaned";
  const std::string temporary = folder + ".out.csv.tmp";
};

TEST_F(InterruptHandlers, EverySignalThatEndsTheProgramCleansUpAndExitsWith128PlusIt) {
  const std::vector<int> expected = signals_that_end_a_program();
  const sigset_t ending = ending_signals();
  for (int signal = 1; signal < NSIG; ++signal) {
    EXPECT_EQ(sigismember(&ending, signal) == 1,
              std::find(expected.begin(), expected.end(), signal) != expected.end())
        << strsignal(signal);
  }
  for (const int signal : expected) {
    SCOPED_TRACE(strsignal(signal));
    std::filesystem::remove(mark);
    std::ofstream(temporary) << "half";
    int ready[2], status_line[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(status_line), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_interrupt_handlers();
      set_interrupt_cleanup(leave_mark);
      remove_on_interrupt(temporary.c_str());
      set_status_line_visible(status_line[1], true);
      (void)!write(ready[1], "r", 1);
      for (;;) pause();
    }
    close(ready[1]);
    close(status_line[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, signal);  // from another process: SIGPIPE and SIGXFSZ too end the program
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(read_all(status_line[0]), "\r\x1b[J\x1b[?25h");
    close(ready[0]);
    close(status_line[0]);
  }
}

// A reader gone and a file past its size limit are failed writes, which the program handles
// as such: nothing is cleaned up, as nothing has ended.
TEST_F(InterruptHandlers, TheSystemsOwnPipeAndFileSizeSignalsLeaveAFailedWrite) {
  std::ofstream(temporary) << "half";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_interrupt_handlers();
    set_interrupt_cleanup(leave_mark);
    remove_on_interrupt(temporary.c_str());
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) _exit(10);
    close(pipe_fds[0]);
    if (write(pipe_fds[1], "x", 1) != -1 || errno != EPIPE) _exit(11);
    const rlimit small{4, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(12);
    const int file = open((folder + "big").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (write(file, "12345678", 8) != 4) _exit(13);  // up to the limit
    if (write(file, "5678", 4) != -1 || errno != EFBIG) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by " << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(mark));
  EXPECT_TRUE(std::filesystem::exists(temporary));
}

TEST_F(InterruptHandlers, AResizeAndAContinueAreEventsTakenOnce) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_interrupt_handlers();
    if (take_terminal_events().resized || continue_count() != 0) _exit(10);
    raise(SIGWINCH);
    raise(SIGWINCH);
    TerminalEvents events = take_terminal_events();
    if (!events.resized || events.continued) _exit(11);
    raise(SIGCONT);
    events = take_terminal_events();
    if (events.resized || !events.continued || continue_count() != 1) _exit(12);
    events = take_terminal_events();
    if (events.resized || events.continued) _exit(13);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The status line's own thread draws a frame every 80 ms: once the clean-up has begun, no frame
// may land after its last line.
TEST_F(InterruptHandlers, NothingTheStatusLineDrawsLandsAfterTheCleanUp) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(out[0]);
    std::FILE* stream = fdopen(out[1], "w");
    auto* console = new Console(stream, {.terminal = true, .cursor_control = true});
    new StatusIndicator(*console, "Fetching", Style::plain);  // still drawing at the exit
    usleep(200'000);
    clean_up_for_exit();
    [[maybe_unused]] const ssize_t n = write(out[1], "END", 3);
    usleep(400'000);  // five frames' time
    _exit(0);
  }
  close(out[1]);
  const std::string output = read_all(out[0]);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(output.find("Fetching"), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("\r\x1b[J\x1b[?25hEND")) << output;
}

}  // namespace
}  // namespace korvani
