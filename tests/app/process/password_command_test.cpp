// The password from KORVANI_PASSWORD_COMMAND: what is taken from the command's output, how
// its failures read, and that the real program uses it only from the real environment.

#include "app/process/password_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/end_to_end.h"
#include "support/service_fixtures.h"

namespace korvani {
namespace {

using namespace test;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

TEST(PasswordCommand, TakesTheFirstLineOrSaysWhyThereIsNone) {
  struct Case {
    const char* command;
    const char* password;  // nullptr: refused with `error`
    const char* error;
  };
  const Case cases[] = {
      {"printf 'pw one\\nsecond\\n'", "pw one", ""},
      {"printf 'pw\\r\\n'", "pw", ""},
      {"printf pw", "pw", ""},
      {"echo pw; sleep 3 &", "pw", ""},      // a helper left running holds the output open
      {"(sleep 0.2; echo pw) &", "pw", ""},  // the line comes after the command has ended
      {"echo pw >&2; exit 3", nullptr, "KORVANI_PASSWORD_COMMAND failed: exit status 3"},
      {"echo pw; kill -9 $$", nullptr, "KORVANI_PASSWORD_COMMAND failed: exit status 137"},
      {"true", nullptr, "KORVANI_PASSWORD_COMMAND failed: no password in its output"},
      {"echo", nullptr, "KORVANI_PASSWORD_COMMAND failed: no password in its output"},
      {"/nonexistent/manager", nullptr, "KORVANI_PASSWORD_COMMAND failed: exit status 127"},
  };
  for (const auto& c : cases) {
    const Result<std::string> result = run_password_command(c.command, std::chrono::seconds(5));
    if (c.password != nullptr) {
      ASSERT_TRUE(result.has_value()) << c.command << ": " << result.error();
      EXPECT_EQ(*result, c.password) << c.command;
    } else {
      ASSERT_FALSE(result.has_value()) << c.command;
      EXPECT_EQ(result.error(), c.error) << c.command;
    }
  }
}

TEST(PasswordCommand, ACommandPastItsTimeIsKilledWithWhatItStarted) {
  const std::string folder = fresh_folder("slow-command");
  const std::string marker = folder + "still-running";
  // The background child would write the marker a second after the limit, if it survived.
  const std::string command = "(sleep 1.2; touch " + marker + ") & sleep 30; echo pw";
  const auto started = std::chrono::steady_clock::now();
  const Result<std::string> result = run_password_command(command, std::chrono::milliseconds(200));
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "KORVANI_PASSWORD_COMMAND failed: no answer within 0.2 s");
  EXPECT_LT(took, std::chrono::seconds(5));  // not the command's 30 s
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(marker));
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

// Worded in the tests above: here the one line on standard error that says it.
TEST_F(PasswordCommandProgram, ItsFailureIsOneLineAndStatusTwoForTheReport) {
  struct Case {
    std::string command;
    std::string part;  // of the line, telling which failure it is
  };
  const Case cases[] = {
      {"exit 4", "exit status 4"},
      {"true", "no password"},
      // Its 5 s limit, scaled down as every time-out of a test run is.
      {"sleep 30", "0.25 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto e = env(c.command);
    e["KORVANI_TEST_TIMEOUT_SCALE"] = "0.05";
    const ProgramResult result = run_korvani({.args = report, .env = e, .cwd = folder});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, MatchesRegex("korvani: KORVANI_PASSWORD_COMMAND [^\n]*\n"));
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
  const auto failure = result.out.find("korvani: KORVANI_PASSWORD_COMMAND failed: exit status 4\n");
  ASSERT_NE(failure, std::string::npos) << result.out;
  const auto prompt = result.out.find("Password:", failure);
  ASSERT_NE(prompt, std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\n', failure), result.out.rfind('\n', prompt)) << result.out;
  EXPECT_THAT(result.out, HasSubstr("Login successful!"));
}

TEST_F(PasswordCommandProgram, IsNeverTakenFromDotEnv) {
  std::ofstream(folder + ".env") << "KORVANI_PASSWORD_COMMAND=touch " << folder << "ran\n";
  auto e = env("");
  e.erase("KORVANI_PASSWORD_COMMAND");
  const ProgramResult result = run_korvani({.args = report, .env = e, .cwd = folder});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("Ignored in .env: KORVANI_PASSWORD_COMMAND"));
  EXPECT_THAT(result.err, HasSubstr("KORVANI_PASSWORD is not set"));
  EXPECT_FALSE(std::filesystem::exists(folder + "ran"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
