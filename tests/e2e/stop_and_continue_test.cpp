// Ctrl-Z and fg in a shell with job control, on a real terminal: the stopped program leaves the
// shell its terminal as it was (cooked mode, the cursor shown, no status line), and once
// continued draws its status line or its question again in the mode it had set.

#include <gtest/gtest.h>
#include <termios.h>

#include <map>
#include <string>
#include <string_view>

#include "support/end_to_end.h"
#include "support/messages.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

constexpr const char* kHide = "\x1b[?25l";
constexpr const char* kShow = "\x1b[?25h";
// Printed by the shell once its job has stopped, and by no one else.
constexpr const char* kStopped = "Stopped";
constexpr const char* kLeaveMenu = "\x1b[B\x1b[B\r";  // "Logout and Exit"

// `later` was written, and last written after the last `earlier`, if any.
bool last_after(const std::string& output, std::string_view later, std::string_view earlier) {
  const auto at = output.rfind(later);
  const auto before = output.rfind(earlier);
  return at != std::string::npos && (before == std::string::npos || at > before);
}

class StopAndContinue : public ::testing::Test {
 protected:
  // An interactive bash on the terminal, without start-up files, with a prompt of its own.
  PtySession shell(bool with_password = true) {
    auto env = service_env(service);
    if (!with_password) env.erase("KORVANI_PASSWORD");
    env["TERM"] = "xterm";
    env["PS1"] = "shell$ ";
    env["HOME"] = folder;
    return PtySession({"/bin/bash", "--norc", "--noprofile", "-i"}, env);
  }

  static termios mode_of(const PtySession& session) {
    termios mode{};
    EXPECT_EQ(tcgetattr(session.master_fd(), &mode), 0);
    return mode;
  }

  // The output from `from` on.
  static std::string since(const PtySession& session, std::size_t from) {
    return session.output().substr(std::min(from, session.output().size()));
  }

  FakeService service;
  const std::string folder = fresh_folder("stop-and-continue");
};

TEST_F(StopAndContinue, UnderTheStatusLine) {
  answer_sign_in(service, Answer{.body = token_answer(), .delay = std::chrono::seconds(4)});
  service.otherwise(always(no_records()));
  PtySession session = shell();
  ASSERT_TRUE(session.wait_for("shell$ "));
  session.send(std::string(KORVANI_BINARY) + "\r");
  ASSERT_TRUE(session.wait_for(kLoggingIn)) << session.output();
  const std::size_t before_stop = session.output().size();
  session.send("\x1a");  // Ctrl-Z: the terminal sends SIGTSTP
  ASSERT_TRUE(session.wait_for(kStopped)) << session.output();
  ASSERT_TRUE(session.wait_for("shell$ "));
  std::string stopped = since(session, before_stop);
  EXPECT_NE(stopped.find(std::string("\r\x1b[J") + kShow), std::string::npos) << stopped;
  const std::size_t before_fg = session.output().size();
  session.send("fg\r");
  ASSERT_TRUE(session.wait_for(kLoggingIn)) << since(session, before_fg);
  const std::string continued = since(session, before_fg);
  EXPECT_NE(continued.find(kHide), std::string::npos) << continued;
  EXPECT_FALSE(mode_of(session).c_lflag & ECHO);  // keys typed still not echoed
  ASSERT_TRUE(session.wait_for(kMainQuestion)) << session.output();
  session.send(kLeaveMenu);
  ASSERT_TRUE(session.wait_for("shell$ "));
  session.send("exit\r");
  EXPECT_EQ(session.wait_exit(), 0);
}

// A raw-mode question reads Ctrl-Z as a key and stops the program itself.
TEST_F(StopAndContinue, AtAQuestion) {
  struct Question {
    const char* name;
    bool with_password;
    std::string shown;         // once the question is drawn whole, what was typed included
    std::string typed_before;  // before Ctrl-Z
    std::string keys_after;    // after it is drawn again, to answer it
  };
  const std::string password = kPassword;
  const Question questions[] = {{.name = "the menu",
                                 .with_password = true,
                                 .shown = kLogoutAndExit,
                                 .typed_before = "",
                                 .keys_after = kLeaveMenu},
                                {.name = "the password, half typed",
                                 .with_password = false,
                                 .shown = std::string(6, '*'),
                                 .typed_before = password.substr(0, 6),
                                 .keys_after = password.substr(6) + "\r"}};
  accept_sign_in(service);
  service.otherwise(always(no_records()));
  for (const Question& q : questions) {
    SCOPED_TRACE(q.name);
    service.clear_requests();
    PtySession session = shell(q.with_password);
    ASSERT_TRUE(session.wait_for("shell$ "));
    session.send(std::string(KORVANI_BINARY) + "\r");
    session.send(q.typed_before);
    ASSERT_TRUE(session.wait_for(q.shown)) << session.output();
    const std::size_t before_stop = session.output().size();
    session.send("\x1a");
    ASSERT_TRUE(session.wait_for(kStopped)) << session.output();
    ASSERT_TRUE(session.wait_for("shell$ "));
    const std::string stopped = since(session, before_stop);
    if (q.with_password) {
      EXPECT_NE(stopped.find(kShow), std::string::npos) << stopped;  // the menu hid it
    }
    const std::size_t before_fg = session.output().size();
    session.send("fg\r");
    ASSERT_TRUE(session.wait_for(q.shown)) << since(session, before_fg);
    EXPECT_FALSE(mode_of(session).c_lflag & ICANON);  // raw again: keys one by one
    if (q.with_password) {
      EXPECT_NE(since(session, before_fg).find(kHide), std::string::npos);
    }
    session.send(q.keys_after);
    if (!q.with_password) {
      ASSERT_TRUE(session.wait_for(kLogoutAndExit)) << since(session, before_fg);
      session.send(kLeaveMenu);
    }
    ASSERT_TRUE(session.wait_for("shell$ ")) << since(session, before_fg);
    session.send("exit\r");
    EXPECT_EQ(session.wait_exit(), 0);
    ASSERT_FALSE(service.requests().empty());
    EXPECT_NE(service.requests().front().body.find(kPassword), std::string::npos);
  }
}

// The program alone on its terminal leads a process group that no shell could continue
// (`xterm -e korvani`): the system does not stop it, and Ctrl-Z leaves the screen and the
// terminal's mode as they were.
TEST_F(StopAndContinue, WhereNoShellCouldContinueItCtrlZChangesNothing) {
  struct Moment {
    const char* name;
    Answer sign_in;
    const char* shown;     // on the screen when Ctrl-Z is typed, and still after it
    bool cursor_line;      // `shown` is on the cursor's line, which an erase would take
    tcflag_t off;          // the mode bit the program had turned off, still off
    const char* finished;  // once the run has gone on to the menu
  };
  const Moment moments[] = {{.name = "the status line",
                             .sign_in = {.body = token_answer(), .delay = std::chrono::seconds(2)},
                             .shown = kLoggingIn,
                             .cursor_line = true,
                             .off = ECHO,
                             .finished = kLogoutAndExit},
                            {.name = "the menu",
                             .sign_in = {.body = token_answer()},
                             .shown = kLogoutAndExit,
                             .cursor_line = false,
                             .off = ICANON,
                             .finished = ""}};
  service.otherwise(always(no_records()));
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    answer_sign_in(service, m.sign_in);
    auto env = service_env(service);
    env["TERM"] = "xterm";
    PtySession session({KORVANI_BINARY}, env);
    ASSERT_TRUE(session.wait_for(m.shown)) << session.output();
    session.send("\x1a");
    // Whatever Ctrl-Z is to do is done by then: a few of the status line's frames.
    session.wait_for("never written", std::chrono::milliseconds(400));
    const std::string& output = session.output();
    if (m.cursor_line) {
      EXPECT_TRUE(last_after(output, m.shown, "\x1b[J")) << output;  // not erased since
    }
    EXPECT_TRUE(last_after(output, kHide, kShow)) << output;  // the cursor hidden
    EXPECT_FALSE(mode_of(session).c_lflag & m.off);
    ASSERT_TRUE(session.wait_for(m.finished)) << session.output();
    session.send(kLeaveMenu);
    EXPECT_EQ(session.wait_exit(), 0) << session.output();
  }
}

}  // namespace
}  // namespace korvani
