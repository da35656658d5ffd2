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
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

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
    ASSERT_TRUE(session.wait_for(kMainQuestion));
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
      ASSERT_TRUE(session.wait_for(kLoginSuccessful)) << session.output();
      leave_menu(session);
    }
    EXPECT_EQ(session.wait_exit(), 0) << session.output();
    EXPECT_THAT(session.output(), Not(HasSubstr(kPasswordPrompt)));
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
  ASSERT_TRUE(session.wait_for(kPasswordPrompt));
  session.send(std::string(kPassword) + "\r");
  ASSERT_TRUE(session.wait_for(kLoginSuccessful)) << session.output();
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

class PasswordCommandProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service);
    service.otherwise(always(no_records()));
  }

  // The service's environment with the email, and the password only from `command`.
  std::map<std::string, std::string> env(const std::string& command) const {
    auto e = service_env(service);
    e.erase("KORVANI_PASSWORD");
    e["KORVANI_PASSWORD_COMMAND"] = command;
    return e;
  }

  FakeService service;
  const std::string folder = fresh_folder("password-command");
  const std::vector<std::string> report = {KORVANI_BINARY, "report", "--period", "last-30"};
};

TEST_F(PasswordCommandProgram, TheReportSignsInWithItsPasswordAndNeverShowsIt) {
  // run_korvani checks that the password shows nowhere in the output.
  const ProgramResult result = run_korvani(
      {.args = report, .env = env(std::string("echo '") + kPassword + "'"), .cwd = folder});
  EXPECT_EQ(result.status, 0) << result.err;  // signed in; the service has no shifts
  ASSERT_FALSE(service.requests().empty());
  EXPECT_THAT(service.requests().front().body, HasSubstr(kPassword));
}

TEST_F(PasswordCommandProgram, SignsInWhenItsCommandTalksOnStandardErrorOrTakesItsTime) {
  struct Case {
    std::string before;  // run before the password is printed
    std::string shown;   // on standard error
  };
  const Case cases[] = {
      {"echo 'vault unlocked' >&2", "vault unlocked\n"},
      // A password manager waiting for its unlock prompt takes longer than a few seconds.
      {"sleep 6", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // run_korvani checks that the password shows nowhere in the output.
    const ProgramResult result = run_korvani(
        {.args = report, .env = env(c.before + "; echo '" + kPassword + "'"), .cwd = folder});
    EXPECT_EQ(result.status, 0) << result.err;  // signed in; the service has no shifts
    EXPECT_THAT(result.err, StartsWith(c.shown));
  }
}

// Worded in the tests above: here the one line on standard error that says it.
TEST_F(PasswordCommandProgram, ItsFailureIsOneLineAndStatusTwoForTheReport) {
  struct Case {
    std::string command;
    std::string part;  // of the line, telling which failure it is
  };
  const Case cases[] = {
      {"exit 4", password_command_failed("exit status 4")},
      {"true", password_command_failed("no password")},
      {"no-such-password-manager", password_command_failed("command not found")},
      {"head -c 70000 /dev/zero | tr '\\0' p", password_command_failed(kPasswordTooLong)},
      {"printf 'p\\000w\\n'", password_command_failed(kPasswordHasNul)},
      // Its 60 s limit, scaled down as every time-out of a test run is.
      {"sleep 30", "0.3 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto e = env(c.command);
    e["KORVANI_TEST_TIMEOUT_SCALE"] = "0.005";
    const ProgramResult result = run_korvani({.args = report, .env = e, .cwd = folder});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, MatchesRegex("(.*\n)?korvani: KORVANI_PASSWORD_COMMAND [^\n]*\n"));
    EXPECT_THAT(result.err, HasSubstr(c.part));
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(PasswordCommandProgram, TheMenuShowsItsFailureThenAsksForThePassword) {
  const ProgramResult result =
      run_korvani({.env = env("exit 4"), .input = std::string(kPassword) + "\n3\n", .cwd = folder});
  EXPECT_EQ(result.status, 0);
  // Its failure, then the password's prompt on the next line.
  const auto failure =
      result.out.find("korvani: " + password_command_failed("exit status 4") + "\n");
  ASSERT_NE(failure, std::string::npos) << result.out;
  const auto prompt = result.out.find(kPasswordPrompt, failure);
  ASSERT_NE(prompt, std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\n', failure), result.out.rfind('\n', prompt)) << result.out;
  EXPECT_THAT(result.out, HasSubstr(kLoginSuccessful));
}

TEST_F(PasswordCommandProgram, IsNeverTakenFromDotEnv) {
  std::ofstream(folder + ".env") << "KORVANI_PASSWORD_COMMAND=touch " << folder << "ran\n";
  auto e = env("");
  e.erase("KORVANI_PASSWORD_COMMAND");
  const ProgramResult result = run_korvani({.args = report, .env = e, .cwd = folder});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr(ignored_in_env("KORVANI_PASSWORD_COMMAND")));
  EXPECT_THAT(result.err, HasSubstr("KORVANI_PASSWORD is not set"));
  EXPECT_FALSE(std::filesystem::exists(folder + "ran"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
