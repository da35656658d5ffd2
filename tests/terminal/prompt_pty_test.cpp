// The interactive prompts, each run by a child process on a real pseudo-terminal: the
// test writes keys to the terminal's master side and reads what the prompt draws.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_modes.h"
#include "terminal/console.h"
#include "terminal/interrupt.h"
#include "terminal/line_editor.h"
#include "terminal/prompt.h"
#include "terminal/status_indicator.h"

namespace korvani {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(10);

// Waits for `wait_for` to appear in the terminal's output, then types `keys`.
struct Step {
  std::string wait_for;
  std::string keys;
};

struct PtyRun {
  std::string output;  // everything the child wrote to the terminal
  std::string report;  // what the child reported on its own pipe
  int status = -1;     // from waitpid
  bool timed_out = false;
};

class PtyChild {
 public:
  // Runs `body` in a child whose standard streams are a new pseudo-terminal; the
  // string it returns comes back as PtyRun::report.
  explicit PtyChild(const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(report[0]);
      const std::string text = body();
      (void)!write(report[1], text.data(), text.size());
      _exit(0);
    }
    close(report[1]);
    report_fd_ = report[0];
  }
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_fd_ >= 0) close(report_fd_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }

  // Reads the terminal until `text` appears after `from`; false at the deadline or end.
  bool wait_for(const std::string& text, std::size_t& from) {
    for (;;) {
      const auto found = run_.output.find(text, from);
      if (found != std::string::npos) {
        from = found + text.size();
        return true;
      }
      if (!pump({master_}) || Clock::now() > deadline_) return false;
    }
  }

  // Types `keys`, however many: what the child draws meanwhile is read, so that neither
  // side waits for the other.
  void type(const std::string& keys) {
    std::string_view left = keys;
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    while (!left.empty() && Clock::now() < deadline_) {
      const ssize_t n = write(master_, left.data(), left.size());
      if (n > 0) {
        left.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        break;
      } else {
        pump({master_}, 5);
      }
    }
    fcntl(master_, F_SETFL, flags);
  }

  // Collects the report and the exit status, reading the terminal meanwhile.
  PtyRun finish() {
    while (report_fd_ >= 0 && Clock::now() < deadline_) pump({master_, report_fd_});
    while (Clock::now() < deadline_) {
      const pid_t done = waitpid(pid_, &run_.status, WNOHANG);
      if (done == pid_) {
        reaped_ = true;
        break;
      }
      pump({master_});
    }
    while (master_ >= 0 && pump({master_}, 0)) {
    }
    run_.timed_out = !reaped_;
    return run_;
  }

 private:
  // One round of reading whatever of `fds` is ready; false when nothing more can come.
  bool pump(std::vector<int> fds, int timeout_ms = 20) {
    std::vector<pollfd> polls;
    for (int fd : fds) {
      if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    }
    if (polls.empty()) return false;
    if (poll(polls.data(), polls.size(), timeout_ms) <= 0) return timeout_ms > 0;
    bool more = false;
    for (const auto& p : polls) {
      if (p.revents == 0) {
        more = true;
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        (p.fd == report_fd_ ? run_.report : run_.output).append(buffer, static_cast<size_t>(n));
        more = true;
      } else if (p.fd == report_fd_) {
        close(report_fd_);
        report_fd_ = -1;
      }
      // The master gives EIO once the child has gone: nothing more comes from it.
    }
    return more;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int report_fd_ = -1;
  bool reaped_ = false;
  PtyRun run_;
  Clock::time_point deadline_ = Clock::now() + kTimeout;
};

// Runs one prompt in the child on the terminal, types `steps`, and returns the run; the
// report is "same-mode|answer:TEXT" or "same-mode|cancelled".
PtyRun run_prompt(const std::function<std::optional<std::string>(Prompter&)>& prompt,
                  const std::vector<Step>& steps, bool interactive = true) {
  PtyChild child([&] {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    Console console(stdout, false, true);
    Prompter prompter(STDIN_FILENO, console, interactive);
    const auto answer = prompt(prompter);
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    return std::string(same_mode(before, after) ? "same-mode" : "changed-mode") + "|" +
           (answer ? "answer:" + *answer : "cancelled");
  });
  EXPECT_TRUE(child.started());
  if (!child.started()) return {};
  std::size_t seen = 0;
  for (const auto& step : steps) {
    EXPECT_TRUE(child.wait_for(step.wait_for, seen)) << "never saw \"" << step.wait_for << "\"";
    child.type(step.keys);
  }
  PtyRun run = child.finish();
  EXPECT_FALSE(run.timed_out) << "output so far: " << run.output;
  return run;
}

const std::vector<std::string> kChoices = {"Alpha", "Beta", "Gamma"};

TEST(InteractivePrompt, SelectMovesWithArrowsAndJkAndEnterChooses) {
  // Down, Down, Up, j, k: from Alpha to Beta.
  const PtyRun run = run_prompt([](Prompter& p) { return p.select("Pick one:", kChoices); },
                                {{"Gamma", "\x1b[B\x1b[B\x1b[Ajk\r"}});
  EXPECT_EQ(run.report, "same-mode|answer:Beta");
  // The last thing drawn is the question with its answer on a clean line.
  EXPECT_NE(run.output.rfind("Pick one: Beta"), std::string::npos) << run.output;
}

TEST(InteractivePrompt, SelectEscAloneCancels) {
  const PtyRun run =
      run_prompt([](Prompter& p) { return p.select("Pick one:", kChoices); }, {{"Gamma", "\x1b"}});
  EXPECT_EQ(run.report, "same-mode|cancelled");
}

TEST(InteractivePrompt, TextDefaultIsEditableCtrlUClearsThenTyping) {
  // Ctrl-U, "naïve", Left, Left, Backspace (takes "ï" whole), Home, "X", End, "!".
  const PtyRun run = run_prompt([](Prompter& p) { return p.text("Start date:", "2024-01-01"); },
                                {{"2024-01-01", "\x15naïve\x1b[D\x1b[D\x7f\x1b[HX\x1b[F!\r"}});
  EXPECT_EQ(run.report, "same-mode|answer:Xnave!");
  EXPECT_NE(run.output.rfind("Start date: Xnave!"), std::string::npos) << run.output;
}

TEST(InteractivePrompt, TextDefaultLongerThanAShortStringIsKeptWhole) {
  // Long enough to live on the heap: its characters must be taken from a string that
  // still exists.
  const std::string long_default = "2024-01-01, and then a good deal more text: é";
  const PtyRun run = run_prompt([&](Prompter& p) { return p.text("Note:", long_default); },
                                {{"more text: é", "\r"}});
  EXPECT_EQ(run.report, "same-mode|answer:" + long_default);
}

TEST(InteractivePrompt, TextCtrlCCancels) {
  const PtyRun run =
      run_prompt([](Prompter& p) { return p.text("Email:"); }, {{"Email:", "abc\x03"}});
  EXPECT_EQ(run.report, "same-mode|cancelled");
}

TEST(InteractivePrompt, PasswordIsNeverEchoed) {
  const PtyRun run = run_prompt([](Prompter& p) { return p.password("Password:"); },
                                {{"Password:", "s3cr3t"}, {"******", "\r"}});
  EXPECT_EQ(run.report, "same-mode|answer:s3cr3t");
  EXPECT_EQ(run.output.find("s3cr3t"), std::string::npos) << run.output;
  EXPECT_NE(run.output.rfind("Password: ******"), std::string::npos) << run.output;
}

TEST(InteractivePrompt, ACharacterTypedIsWrittenWithWhatFollowsItAndNoMore) {
  // "a", "b", Left, "X": the second key writes "b" alone; "X" before "b" writes "Xb" and
  // steps back over the "b".
  const PtyRun run = run_prompt(
      [](Prompter& p) { return p.text("Email:"); },
      {{"Email: ", "a"}, {"a", "b"}, {"b", "\x1b[D"}, {"\x1b[1D", "X"}, {"Xb\x1b[1D", "\r"}});
  EXPECT_EQ(run.report, "same-mode|answer:aXb");
  const auto typed = run.output.find("Email: ab\x1b[1DXb\x1b[1D\r\x1b[2K");
  ASSERT_NE(typed, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Email: aXb", typed + 1), std::string::npos) << run.output;
}

// 130,000 characters pasted, past the line's limit many times over.
std::string huge_paste() {
  std::string paste;
  for (std::size_t i = 0; paste.size() < 130000; ++i) paste += static_cast<char>('a' + i % 26);
  return paste;
}

TEST(InteractivePrompt, AHugePasteTakesTheLimitRingsTheBellOnceAndDrawsLittle) {
  const std::string paste = huge_paste();
  for (bool secret : {false, true}) {
    SCOPED_TRACE(secret ? "password" : "text");
    const PtyRun run =
        run_prompt([&](Prompter& p) { return secret ? p.password("Secret:") : p.text("Secret:"); },
                   {{"Secret:", paste + "\r"}});
    EXPECT_EQ(run.report, "same-mode|answer:" + paste.substr(0, kLineLimit));
    // What was written from the question's drawing up to the answered line.
    const auto asked = run.output.find("Secret:");
    const auto answered = run.output.rfind("\r\x1b[2K");
    ASSERT_NE(asked, std::string::npos);
    ASSERT_LT(asked, answered) << run.output;
    const std::string drawn = run.output.substr(asked, answered - asked);
    // The line drawn again at every key would be about 80 bytes a key: 10 MB in all.
    EXPECT_LT(drawn.size(), 4 * kLineLimit);
    // The bell for the refused keys: once for all of them.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\a'), 1);
    if (secret) {
      EXPECT_EQ(run.output.find("abcdef"), std::string::npos);
    }
  }
}

TEST(InteractivePrompt, CtrlCBehindAHugePasteCancels) {
  const std::string paste = huge_paste();
  for (bool secret : {false, true}) {
    SCOPED_TRACE(secret ? "password" : "text");
    const PtyRun run =
        run_prompt([&](Prompter& p) { return secret ? p.password("Secret:") : p.text("Secret:"); },
                   {{"Secret:", paste + "\x03" + "more typed after\r"}});
    EXPECT_EQ(run.report, "same-mode|cancelled");
    // The question is left without an answer: the last line drawn ends with it.
    const auto last = run.output.rfind("\r\x1b[2K");
    ASSERT_NE(last, std::string::npos);
    const auto end = run.output.find("\r\n", last);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(run.output.substr(0, end).ends_with("Secret:")) << run.output.substr(last);
  }
}

TEST(LineModePrompt, PasswordOnATerminalIsNotEchoed) {
  // Standard input a terminal but standard output not: line mode, and the terminal's own
  // echo must be off while the password is typed.
  const PtyRun run = run_prompt([](Prompter& p) { return p.password("Password:"); },
                                {{"Password:", "s3cr3t\r"}}, false);
  EXPECT_EQ(run.report, "same-mode|answer:s3cr3t");
  EXPECT_EQ(run.output.find("s3cr3t"), std::string::npos) << run.output;
}

TEST(Interrupt, SigtermDuringARawPromptRestoresTheModeAndExits143) {
  PtyChild child([] {
    install_interrupt_handlers();
    Console console(stdout, false, true);
    Prompter prompter(STDIN_FILENO, console, true);
    prompter.text("Email:");
    return std::string("prompt returned");
  });
  ASSERT_TRUE(child.started());
  // The child starts in a new terminal's mode; it may be raw already when read from here.
  const termios before = fresh_terminal_mode();
  std::size_t seen = 0;
  ASSERT_TRUE(child.wait_for("Email:", seen));
  termios raw{};
  ASSERT_EQ(tcgetattr(child.master(), &raw), 0);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  kill(child.pid(), SIGTERM);
  const PtyRun run = child.finish();
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 128 + SIGTERM);
  EXPECT_EQ(run.report, "");
  termios after{};
  ASSERT_EQ(tcgetattr(child.master(), &after), 0);
  EXPECT_TRUE(same_mode(before, after));
}

TEST(Interrupt, CtrlCUnderTheStatusIndicatorClearsItShowsTheCursorAndExits130) {
  PtyChild child([] {
    install_interrupt_handlers();
    Console console(stdout, false, true);
    console.print({{"before"}});
    StatusIndicator status(console, "Logging in...", Style::bold_green);
    console.print({{"a line while it runs"}});
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return std::string("slept");
  });
  ASSERT_TRUE(child.started());
  std::size_t seen = 0;
  ASSERT_TRUE(child.wait_for("a line while it runs", seen));
  ASSERT_TRUE(child.wait_for("Logging in...", seen));  // drawn again below the line
  child.type("\x03");                                  // the terminal turns it into SIGINT
  const PtyRun run = child.finish();
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 130);
  // The spinner hid the cursor; the handler erased its line and showed the cursor.
  EXPECT_NE(run.output.find("\x1b[?25l"), std::string::npos);
  EXPECT_NE(run.output.rfind("\r\x1b[J\x1b[?25h"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace korvani
