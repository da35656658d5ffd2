// The password from KORVANI_PASSWORD_COMMAND: what is taken from the command's output and how
// its failures read. The real program's use of it is in tests/e2e.

#include "app/process/password_command.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/messages.h"
#include "support/scratch_folder.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

TEST(PasswordCommand, TakesTheFirstLineOrSaysWhyThereIsNone) {
  struct Case {
    const char* command;
    const char* password;  // nullptr: refused with `error`
    std::string error;
  };
  const Case cases[] = {
      {"printf 'pw one\\nsecond\\n'", "pw one", ""},
      {"printf 'pw\\r\\n'", "pw", ""},
      {"printf 'pw\\r\\r\\n'", "pw", ""},
      {"printf pw", "pw", ""},
      {"echo pw; sleep 3 &", "pw", ""},      // a helper left running holds the output open
      {"(sleep 0.2; echo pw) &", "pw", ""},  // the line comes after the command has ended
      {"echo pw >&2; exit 3", nullptr, password_command_failed("exit status 3")},
      // A failed command is not waited for while something it left holds its output.
      {"sleep 6 & exit 4", nullptr, password_command_failed("exit status 4")},
      {"echo pw; kill -9 $$", nullptr, password_command_failed("exit status 137")},
      {"true", nullptr, password_command_failed("no password in its output")},
      {"printf 'p\\000w\\n'", nullptr, password_command_failed(kPasswordHasNul)},
      // Whether or not a line end follows, and however much more comes.
      {"head -c 65537 /dev/zero | tr '\\0' p", nullptr, password_command_failed(kPasswordTooLong)},
      {"head -c 300000 /dev/zero | tr '\\0' p; echo", nullptr,
       password_command_failed(kPasswordTooLong)},
      {"echo", nullptr, password_command_failed("no password in its output")},
      {"/nonexistent/manager", nullptr, password_command_failed("command not found")},
      {"exit 126", nullptr, password_command_failed("exit status 126")},
  };
  for (const auto& c : cases) {
    const Result<std::string> result = run_password_command(
        c.command, "KORVANI_PASSWORD_COMMAND", std::chrono::seconds(5), CommandTerminal::none);
    if (c.password != nullptr) {
      ASSERT_TRUE(result.has_value()) << c.command << ": " << result.error();
      EXPECT_EQ(*result, c.password) << c.command;
    } else {
      ASSERT_FALSE(result.has_value()) << c.command;
      EXPECT_EQ(result.error(), c.error) << c.command;
    }
  }
}

// Something the command left running holds the output open: the password is taken as soon as
// the line is there, or once the command has ended and nothing more comes.
TEST(PasswordCommand, IsNotHeldUpByWhatItLeftRunningWithItsOutputOpen) {
  const std::string folder = fresh_folder("held-output");
  struct Case {
    const char* print;
    const char* password;
  };
  const Case cases[] = {{"echo pw", "pw"}, {"printf pw", "pw"}, {"printf 'pw\\r'", "pw"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.print);
    const std::string pid_file = folder + "helper";
    const auto started = std::chrono::steady_clock::now();
    const Result<std::string> result = run_password_command(
        std::string(c.print) + "; sleep 30 & echo $! >" + pid_file, "KORVANI_PASSWORD_COMMAND",
        std::chrono::seconds(30), CommandTerminal::none);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(*result, c.password);
    EXPECT_LT(took, std::chrono::seconds(5));  // not the helper's 30 s
    pid_t helper = 0;
    std::ifstream(pid_file) >> helper;
    ASSERT_GT(helper, 0);
    kill(helper, SIGKILL);  // rather than leave it 30 s
  }
}

// The pids in `file`, one a line.
std::vector<pid_t> pids_in(const std::string& file) {
  std::vector<pid_t> pids;
  std::ifstream in(file);
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

TEST(PasswordCommand, ACommandPastItsTimeIsKilledWithAllItStarted) {
  const std::string folder = fresh_folder("slow-command");
  const std::string pids = folder + "pids";
  const std::string marker = folder + "still-running";
  // A child in its group, one in a session of its own, and one a level below that; each
  // writes its pid before it sleeps. The first would write the marker after the limit.
  const std::string command = "(sleep 1.2; touch " + marker + ") & echo $! >>" + pids +
                              "; setsid sh -c 'echo $$ >>" + pids + "; exec sleep 300' &" +
                              " setsid sh -c 'setsid sh -c \"echo \\$\\$ >>" + pids +
                              "; exec sleep 300\" & wait' &" + " while [ $(wc -l <" + pids +
                              ") -lt 3 ]; do sleep 0.01; done; sleep 30; echo pw";
  const auto started = std::chrono::steady_clock::now();
  const Result<std::string> result = run_password_command(
      command, "KORVANI_PASSWORD_COMMAND", std::chrono::milliseconds(500), CommandTerminal::none);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), password_command_failed("no answer within 0.5 s"));
  EXPECT_LT(took, std::chrono::seconds(5));  // not the command's 30 s
  const std::vector<pid_t> started_pids = pids_in(pids);
  ASSERT_EQ(started_pids.size(), 3u);
  for (const pid_t pid : started_pids) {
    // Gone and reaped: a zombie would still take a signal.
    EXPECT_EQ(kill(pid, 0), -1) << pid;
    EXPECT_EQ(errno, ESRCH) << pid;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(PasswordCommand, ItsErrorOutputIsShownAndItsPasswordIsNot) {
  const std::string file = fresh_folder("command-stderr") + "stderr";
  // This process's standard error goes to `file` while the command runs.
  const int saved = dup(STDERR_FILENO);
  const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(into, 0);
  dup2(into, STDERR_FILENO);
  close(into);
  const Result<std::string> result =
      run_password_command("echo 'unlocking vault' >&2; echo pw-7", "KORVANI_PASSWORD_COMMAND",
                           std::chrono::seconds(5), CommandTerminal::none);
  dup2(saved, STDERR_FILENO);
  close(saved);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(*result, "pw-7");
  std::ifstream in(file);
  const std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(shown, "unlocking vault\n");
}

TEST(PasswordCommand, IsGivenSixtySecondsScaledLikeTheOtherTimeOuts) {
  unsetenv("KORVANI_TEST_TIMEOUT_SCALE");
  EXPECT_EQ(password_command_limit(), std::chrono::seconds(60));
  setenv("KORVANI_TEST_TIMEOUT_SCALE", "0.01", 1);
  EXPECT_EQ(password_command_limit(), std::chrono::milliseconds(600));
  unsetenv("KORVANI_TEST_TIMEOUT_SCALE");
}

}  // namespace
}  // namespace korvani
