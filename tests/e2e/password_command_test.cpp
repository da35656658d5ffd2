// The password command against the real program on a terminal: it asks there in the
// foreground, what is typed for it reaches neither the screen nor the program's own prompts,
// and a signal that ends the program ends all the command started.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;
using ::testing::HasSubstr;
using ::testing::Not;

// A password manager's own prompt on its standard error, then the answer read from the
// terminal.
constexpr const char* kAsksOnTheTerminal =
    "printf 'Vault passphrase: ' >&2; read -r p </dev/tty; echo \"$p\"";

const std::vector<std::string> kMenu = {KORVANI_BINARY};
const std::vector<std::string> kReport = {KORVANI_BINARY, "report", "--period", "last-30"};

class PasswordCommandOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service);
    service.otherwise(always(no_records()));
  }

  std::map<std::string, std::string> env(const std::string& command) const {
    auto e = service_env(service);
    e.erase("KORVANI_PASSWORD");
    e["TERM"] = "xterm";
    e["KORVANI_PASSWORD_COMMAND"] = command;
    return e;
  }

  // The terminal echoes again, as it did before the program ran.
  static void expect_mode_restored(const PtySession& session) {
    termios mode{};
    ASSERT_EQ(tcgetattr(session.master_fd(), &mode), 0);
    EXPECT_TRUE(same_mode(mode, fresh_terminal_mode()));
  }

  static void leave_menu(PtySession& session) {
    ASSERT_TRUE(session.wait_for("What would you like to do?"));
    session.send("\x1b[B\x1b[B\r");  // "Logout and Exit"
  }

  FakeService service;
  const std::string folder = fresh_folder("password-command-terminal");
};

TEST_F(PasswordCommandOnATerminal, AsksThereAndWhatIsTypedNeverShows) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "menu" : "report");
    PtySession session(menu ? kMenu : kReport, env(kAsksOnTheTerminal));
    ASSERT_TRUE(session.wait_for("Vault passphrase: "));
    session.send(std::string(kPassword) + "\r");
    if (menu) {
      ASSERT_TRUE(session.wait_for("Login successful!")) << session.output();
      leave_menu(session);
    }
    EXPECT_EQ(session.wait_exit(), 0) << session.output();
    EXPECT_THAT(session.output(), Not(HasSubstr("Password:")));
    expect_no_secrets(session.output(), {kPassword, kToken});
    expect_mode_restored(session);
  }
  // A sign-in with the typed password for each.
  const auto& requests = service.requests();
  EXPECT_EQ(
      std::count_if(requests.begin(), requests.end(),
                    [](const auto& r) { return r.body.find(kPassword) != std::string::npos; }),
      2);
}

TEST_F(PasswordCommandOnATerminal, WhatWasTypedForAFailedCommandIsNotTakenByThePasswordPrompt) {
  const std::string go = folder + "go";
  // Waits, without reading, until the typed line has arrived, then fails.
  PtySession session(kMenu, env("printf 'Vault passphrase: ' >&2; while [ ! -e " + go +
                                " ]; do sleep 0.02; done; exit 1"));
  ASSERT_TRUE(session.wait_for("Vault passphrase: "));
  session.send("typed-ahead\r");
  ASSERT_TRUE(session.wait_for("\r\n"));  // the line end shows: the terminal has the line
  std::ofstream{go};
  ASSERT_TRUE(session.wait_for("exit status 1"));
  ASSERT_TRUE(session.wait_for("Password:"));
  session.send(std::string(kPassword) + "\r");
  ASSERT_TRUE(session.wait_for("Login successful!")) << session.output();
  leave_menu(session);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_THAT(session.output(), Not(HasSubstr("typed-ahead")));
  ASSERT_FALSE(service.requests().empty());
  EXPECT_THAT(service.requests().front().body, HasSubstr(kPassword));
  EXPECT_THAT(service.requests().front().body, Not(HasSubstr("typed-ahead")));
}

TEST_F(PasswordCommandOnATerminal, CtrlCTypedForItEndsTheProgram) {
  PtySession session(kReport, env(kAsksOnTheTerminal));
  ASSERT_TRUE(session.wait_for("Vault passphrase: "));
  session.send("\x03");
  EXPECT_EQ(session.wait_exit(), 130);
  EXPECT_TRUE(service.requests().empty());
  expect_mode_restored(session);
}

// The pids in `file`, one a line.
std::vector<pid_t> pids_in(const std::string& file) {
  std::vector<pid_t> pids;
  std::ifstream in(file);
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

TEST_F(PasswordCommandOnATerminal, AProgramEndedByASignalLeavesNothingOfItRunning) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    const std::string pids = folder + "pids-" + std::to_string(signal);
    // The command, a child in its group and one in a session of its own write their pids;
    // "ready" once all three have.
    const std::string command = "echo $$ >>" + pids + "; sleep 300 & echo $! >>" + pids +
                                "; setsid sh -c 'echo $$ >>" + pids + "; exec sleep 300' &" +
                                " while [ $(wc -l <" + pids +
                                ") -lt 3 ]; do sleep 0.01; done; echo ready >&2; wait";
    PtySession session(kReport, env(command));
    ASSERT_TRUE(session.wait_for("ready"));
    session.signal(signal);
    EXPECT_EQ(session.wait_exit(), 128 + signal);
    const std::vector<pid_t> started = pids_in(pids);
    ASSERT_EQ(started.size(), 3u);
    for (const pid_t pid : started) {
      // Gone and reaped: a zombie would still take a signal.
      EXPECT_EQ(kill(pid, 0), -1) << pid;
      EXPECT_EQ(errno, ESRCH) << pid;
    }
    expect_mode_restored(session);
  }
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
