// The terminal and the output under signals, against the real program: SIGINT, SIGTERM,
// SIGHUP and SIGQUIT during a prompt or a status indicator leave the terminal as it was,
// with the cursor shown, and no core file; output into a pipe that nobody reads any more
// ends the program quietly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fake_service.h"
#include "no_secrets.h"
#include "pty_session.h"
#include "run_program.h"

namespace korvani {
namespace {

using ::testing::HasSubstr;

constexpr const char* kEmail = "ann@example.test";
constexpr const char* kPassword = "signal-Passw0rd";
constexpr const char* kToken = "tok-signal-0123456789abcdefghijklmnop";
// Long enough to hold a status indicator on screen while the signal is sent.
constexpr auto kSlowAnswer = std::chrono::seconds(3);

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The mode a new terminal starts in, which is the mode the program found: read from a
// terminal of our own, as the program may have changed its own before we could look.
termios fresh_terminal_mode() {
  termios mode{};
  int master = -1;
  int slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(tcgetattr(slave, &mode), 0);
  close(slave);
  close(master);
  return mode;
}

// Hidden cursors were shown again: the last visibility sequence written shows it.
bool cursor_left_visible(const std::string& output) {
  const auto hidden = output.rfind("\x1b[?25l");
  if (hidden == std::string::npos) return true;
  const auto shown = output.rfind("\x1b[?25h");
  return shown != std::string::npos && shown > hidden;
}

struct Moment {
  const char* name;
  bool with_password;              // the password given, so no prompt asks for it
  Answer sign_in;                  // the sign-in answer
  std::vector<std::string> keys;   // typed one after another, each after the text before it
  std::vector<std::string> waits;  // the text awaited before each key (and one last)
  bool hides_cursor;               // the moment draws with the cursor hidden
};

TEST(Signals, InterruptTerminateHangUpOrQuitLeaveTheTerminalAsItWas) {
  const std::string token_answer = std::string(R"({"SessionToken":")") + kToken + R"("})";
  const Moment moments[] = {
      {"the password prompt", false, Answer{.body = token_answer}, {}, {"Password:"}, false},
      {"the menu", true, Answer{.body = token_answer}, {}, {"What would you like to do?"}, true},
      {"the sign-in's status indicator",
       true,
       Answer{.body = token_answer, .delay = kSlowAnswer},
       {},
       {"Logging in..."},
       true},
      {"the report's status indicator",
       true,
       Answer{.body = token_answer},
       {"\r", "\x1b[B\r"},  // "Calculate actual work days", then "Last 30 days"
       {"What would you like to do?", "Select period:", "Fetching work history"},
       true},
  };
  const termios before = fresh_terminal_mode();
  for (const Moment& moment : moments) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(moment.name) + ", " + strsignal(sig));
      FakeService service;
      service.script("POST", "/login/application", moment.sign_in);
      service.otherwise(
          [](const RecordedRequest&) { return Answer{.body = "[]", .delay = kSlowAnswer}; });
      std::map<std::string, std::string> env = {{"KORVANI_BASE_URL", service.base_url()},
                                                {"SSL_CERT_FILE", service.ca_file()},
                                                {"KORVANI_EMAIL", kEmail},
                                                {"TERM", "xterm"},
                                                {"PATH", "/usr/bin:/bin"}};
      if (moment.with_password) env["KORVANI_PASSWORD"] = kPassword;
      testing::PtySession session({KORVANI_BINARY}, env);
      for (std::size_t i = 0; i < moment.waits.size(); ++i) {
        ASSERT_TRUE(session.wait_for(moment.waits[i])) << session.output();
        if (i < moment.keys.size()) session.send(moment.keys[i]);
      }
      session.signal(sig);
      EXPECT_EQ(session.wait_exit(), 128 + sig);
      termios after{};
      ASSERT_EQ(tcgetattr(session.master_fd(), &after), 0);
      EXPECT_TRUE(same_mode(before, after));
      EXPECT_EQ(session.output().find("\x1b[?25l") != std::string::npos, moment.hides_cursor);
      EXPECT_TRUE(cursor_left_visible(session.output())) << session.output();
      testing::expect_no_secrets(session.output(), {kPassword, kToken});
    }
  }
}

TEST(Signals, OutputIntoAPipeNobodyReadsEndsTheProgramQuietly) {
  struct Case {
    std::vector<std::string> args;
    std::size_t requests;  // the requests made before the first line that could not be written
  };
  const Case cases[] = {
      {{KORVANI_BINARY}, 0},  // the menu: "Welcome ..." is its first line
      {{KORVANI_BINARY, "--help"}, 0},
      {{KORVANI_BINARY, "--version"}, 0},
      {{KORVANI_BINARY, "report", "--period", "last-30"}, 3},  // the table comes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    FakeService service;
    service.script("POST", "/login/application",
                   Answer{.body = std::string(R"({"SessionToken":")") + kToken + R"("})"});
    service.otherwise([](const RecordedRequest& request) {
      const std::string prefix = "/actualshifts/past/";
      if (request.path.rfind(prefix, 0) != 0) return Answer{.body = "[]"};
      return Answer{.body = R"([{"Date":")" + request.path.substr(prefix.size()) +
                            R"(","ActualShiftHours":2}])"};
    });
    const auto result = testing::run_program({.args = c.args,
                                              .env = {{"KORVANI_BASE_URL", service.base_url()},
                                                      {"SSL_CERT_FILE", service.ca_file()},
                                                      {"KORVANI_EMAIL", kEmail},
                                                      {"KORVANI_PASSWORD", kPassword}},
                                              .input = "1\n2\n3\n",
                                              .close_stdout = true,
                                              .cwd = ::testing::TempDir(),
                                              .timeout = std::chrono::seconds(30)});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0);  // not 128 + SIGPIPE, and no error status either
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(service.requests().size(), c.requests);
  }
}

}  // namespace
}  // namespace korvani
