// The real program in pseudo-terminals of different kinds: without cursor control, without a
// UTF-8 locale, and with a user typing while it waits for the service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "support/end_to_end.h"
#include "support/messages.h"
#include "support/no_escape.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/styled_text.h"
#include "support/tmux_session.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::Not;

class TerminalKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service, R"(,"EmployeeId":7,"FirstName":"Ann")");
    service.otherwise([this, day = a_front_desk_day_per_chunk()](const RecordedRequest& request) {
      Answer answer = day(request);
      answer.delay = chunk_delay;
      return answer;
    });
  }

  FakeService service;
  std::chrono::milliseconds chunk_delay{0};
};

// The first escape sequence in `text` that is not a colour ("\x1b[2K", "\x1b[?25l", ...), or "".
std::string cursor_sequence(const std::string& text) {
  for (auto at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
    const auto end = text.find_first_not_of("0123456789;?", at + 2);
    if (end == std::string::npos || text[end] != 'm') return text.substr(at, end - at + 1);
  }
  return "";
}

bool has_non_ascii(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// "Last 30 days" through the menu and out again, on terminals that cannot move the cursor
// (where every prompt is a numbered list) and on one whose locale is not UTF-8.
TEST_F(TerminalKindsTest, EachKindOfTerminalGetsOnlyWhatItCanShow) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> vars;  // "" removes the variable
    bool cursor_control;
    bool color;
    bool unicode;
  };
  const Case cases[] = {
      {.name = "TERM=dumb",
       .vars = {{"TERM", "dumb"}},
       .cursor_control = false,
       .color = false,
       .unicode = true},
      {.name = "no TERM",
       .vars = {{"TERM", ""}},
       .cursor_control = false,
       .color = true,
       .unicode = true},
      {.name = "LANG=C",
       .vars = {{"TERM", "xterm"}, {"LANG", "C"}},
       .cursor_control = true,
       .color = true,
       .unicode = false},
      {.name = "LC_ALL=POSIX over a UTF-8 LANG",
       .vars = {{"TERM", "xterm"}, {"LC_ALL", "POSIX"}},
       .cursor_control = true,
       .color = true,
       .unicode = false},
  };
  for (const auto& c : cases) {
    auto env = service_env(service);
    for (const auto& [name, value] : c.vars) {
      if (value.empty()) {
        env.erase(name);
      } else {
        env[name] = value;
      }
    }
    PtySession session({KORVANI_BINARY}, env);
    ASSERT_TRUE(session.wait_for(kMainQuestion)) << c.name;
    session.send(c.cursor_control ? "\r" : "1\r");
    ASSERT_TRUE(session.wait_for(kSelectPeriod)) << c.name;
    session.send(c.cursor_control ? "\x1b[B\r" : "2\r");
    ASSERT_TRUE(session.wait_for("Front desk")) << c.name << session.output();
    ASSERT_TRUE(session.wait_for(kMainQuestion)) << c.name;
    session.send(c.cursor_control ? "\x1b[B\x1b[B\r" : "3\r");
    EXPECT_EQ(session.wait_exit(), 0) << c.name;
    const std::string& out = session.output();
    EXPECT_THAT(out, HasSubstr(kFetching)) << c.name;
    if (!c.cursor_control) {
      EXPECT_EQ(cursor_sequence(out), "") << c.name;
    }
    if (!c.color) {
      EXPECT_TRUE(no_escape_in(out)) << c.name;
    }
    if (!c.unicode) {
      EXPECT_FALSE(has_non_ascii(out)) << c.name << "\n" << out;
      EXPECT_THAT(out, HasSubstr("+-")) << c.name;  // the table's ASCII border
    }
  }
}

// Keys typed while the status line runs are neither echoed nor taken by the menu that
// follows: an Enter during the sign-in picks nothing, and text typed during a retrieval leaves
// no trace. The retrieval's status line counts the calls done.
TEST_F(TerminalKindsTest, TypeAheadWhileWaitingIsNotEchoedAndPicksNothing) {
  answer_sign_in(service, Answer{.body = token_answer(R"(,"EmployeeId":7)"),
                                 .delay = std::chrono::milliseconds(800)});
  chunk_delay = std::chrono::milliseconds(800);
  auto env = service_env(service);
  env["TERM"] = "xterm";
  PtySession session({KORVANI_BINARY}, env);
  ASSERT_TRUE(session.wait_for(kLoggingIn));
  session.send("\r");
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send("\r");  // the first entry, chosen now that it is shown
  ASSERT_TRUE(session.wait_for(kSelectPeriod));
  session.send("\x1b[B\r");
  ASSERT_TRUE(session.wait_for(kFetching));
  session.send("zqzq\r\x1b[B");
  ASSERT_TRUE(session.wait_for("... 1/2"));  // the chunk is in, the period call is not
  ASSERT_TRUE(session.wait_for("Front desk"));
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send("\x1b[B\x1b[B\r");  // "Logout and Exit" from the top: nothing moved the pointer
  ASSERT_EQ(session.wait_exit(), 0);
  const std::string& out = session.output();
  EXPECT_THAT(out, Not(HasSubstr("zqzq")));
  EXPECT_THAT(out, Not(HasSubstr("^[")));  // an echoed escape key
  // Every status line was erased where it stood: the line after each is empty of it.
  for (const char* status : {kLoggingIn, kFetching}) {
    const auto at = out.find(status);
    ASSERT_NE(at, std::string::npos) << status;
    const auto line_end = out.find_first_of("\n", at);
    const auto erased = out.find("\r\x1b[J", at);
    EXPECT_LT(erased, line_end) << status << " was left standing";
  }
  EXPECT_EQ(service.targets().size(), 3u);  // sign-in, one chunk, the period: one report only
}

// Narrowing the terminal while the menu is shown draws it again in place: back up over the
// rows the terminal has rewrapped it into, not one more or less.
TEST_F(TerminalKindsTest, AResizeRedrawsTheMenuInPlace) {
  auto env = service_env(service);
  env["TERM"] = "xterm";
  PtySession session({KORVANI_BINARY}, env);
  ASSERT_TRUE(session.wait_for(kLogoutAndExit));
  // Drawn at 100 columns: the question (45 cells) and three choices; at 30 columns the
  // question takes two rows.
  session.resize(30);
  ASSERT_TRUE(session.wait_for("\r\x1b[5A\x1b[J"));
  ASSERT_TRUE(session.wait_for(kLogoutAndExit));
  // Drawn at 30 columns, every line cut to 29 cells: four rows however wide it gets.
  session.resize(100);
  ASSERT_TRUE(session.wait_for("\r\x1b[4A\x1b[J"));
  ASSERT_TRUE(session.wait_for(kLogoutAndExit));
  session.send("\x1b[B\x1b[B\r");
  EXPECT_EQ(session.wait_exit(), 0);
  // The question answered, the answer in a style apart from it.
  EXPECT_THAT(session.output(), ::testing::ContainsRegex("What would you like to do\\?"s +
                                                         kStyleSwitches + " Logout"));
}

// A storm of resizes while the status line runs, on a terminal that rewraps its lines as it
// narrows: no row of the status line may be left standing above the table.
TEST_F(TerminalKindsTest, AStormOfResizesLeavesNoStaleStatusLine) {
  chunk_delay = std::chrono::milliseconds(2000);
  // A screen already full, as a terminal in use is: the status line on its last row. The
  // shell stays once the program has ended, and the screen with it.
  TmuxSession session(
      {"/bin/sh", "-c", "seq 60; \"$0\"; echo \"exit status $?\"; exec sleep 60", KORVANI_BINARY},
      service_env(service), fresh_folder("resize_storm"));
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for(kSelectPeriod));
  session.send_keys({"Down", "Enter"});
  ASSERT_TRUE(session.wait_for(kFetching));
  // Narrower and wider by turns, a few frames at each width. Not faster: tmux tells the
  // program of a width up to a quarter of a second after it has rewrapped its lines to it,
  // and a line drawn meanwhile is drawn for the width the program was told.
  for (int cols : {60, 100, 35, 90, 20, 100, 14, 80, 100}) {
    session.resize(cols);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_TRUE(session.wait_for(kMainQuestion, 2)) << session.screen();
  session.send_keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(session.wait_for("exit status 0")) << session.screen();
  const std::string screen = session.screen();
  EXPECT_THAT(screen, HasSubstr("Front desk"));
  EXPECT_THAT(screen, Not(HasSubstr("Fetching"))) << screen;
  EXPECT_THAT(screen, Not(HasSubstr("Logging in"))) << screen;
}

}  // namespace
}  // namespace korvani
