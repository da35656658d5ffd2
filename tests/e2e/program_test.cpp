// End-to-end runs of the real program in line mode against the local fake service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"

namespace korvani {
namespace {

using namespace test;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { accept_sign_in(service, R"(,"EmployeeId":7,"FirstName":"Ann")"); }

  std::map<std::string, std::string> env(bool with_credentials = true) const {
    return service_env(service, with_credentials);
  }

  ProgramResult run(std::map<std::string, std::string> environment, std::string input,
                    std::string cwd = {}) {
    return run_korvani({.env = std::move(environment), .input = std::move(input), .cwd = cwd});
  }

  FakeService service;
};

TEST_F(AppTest, CredentialsFromTheEnvironmentSignInWithoutAPrompt) {
  const auto result = run(env(), "2\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, Not(HasSubstr("Email:")));
  EXPECT_THAT(result.out, Not(HasSubstr("Password:")));
  EXPECT_THAT(result.out, HasSubstr("Welcome to Korvani CLI\nLogin successful!\n"));
  EXPECT_THAT(result.out, HasSubstr("What would you like to do?"));
  EXPECT_THAT(result.out, HasSubstr("\"FirstName\": \"Ann\""));  // the profile, token left out
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(AppTest, MenuCancelledAtEndOfInputEndsLikeLogout) {
  const auto result = run(env(), "");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr("Login successful!"));
}

TEST_F(AppTest, AnEmptyVariableCountsAsUnsetAndItsPromptIsShown) {
  auto e = env();
  e["KORVANI_EMAIL"] = "";
  const auto result = run(e, std::string(kEmail) + "\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr("Email:"));
  EXPECT_THAT(result.out, Not(HasSubstr("Password:")));
  EXPECT_THAT(result.out, HasSubstr("Login successful!"));
  EXPECT_THAT(service.requests().at(0).body, HasSubstr(kEmail));
}

TEST_F(AppTest, AnEmptyEmailStillAsksForThePasswordThenEndsQuietly) {
  const auto result = run(env(false), "\nwhatever\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr("Email:"));
  EXPECT_THAT(result.out, HasSubstr("Password:"));
  EXPECT_THAT(result.out, Not(HasSubstr("Login")));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(AppTest, EnvFileSuppliesCredentialsAndSetVariablesWin) {
  const std::string dir = fresh_folder("env-file");
  std::ofstream(dir + ".env") << "KORVANI_EMAIL=from-file@example.test\n"
                              << "export KORVANI_PASSWORD=\"" << kPassword << "\"\n";
  auto e = env(false);
  e["KORVANI_EMAIL"] = kEmail;
  const auto result = run(e, "3\n", dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, Not(HasSubstr("Email:")));
  EXPECT_THAT(result.out, Not(HasSubstr("Password:")));
  const std::string body = service.requests().at(0).body;
  EXPECT_THAT(body, HasSubstr(kEmail));
  EXPECT_THAT(body, HasSubstr(kPassword));
}

TEST_F(AppTest, AFailedSignInPrintsThreeLinesAndEndsWithStatusOne) {
  // Refused credentials are not offered to the other addresses.
  answer_sign_in(service, Answer{.status = 401});
  const auto result = run(env(), "");
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("Welcome to Korvani CLI\n"
                                    "Login failed.\n"
                                    "Debug: URL: " +
                                    service.base_url() +
                                    "/login/application, Status: 401\n"
                                    "Login failed. Please check your credentials.\n"));
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST(AppTrust, AnUntrustedCertificateFailsTheSignInBeforeAnythingIsSent) {
  FakeService untrusted({.cert = CertKind::self_signed});
  const auto result = run_korvani({.env = service_env(untrusted)});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out,
              HasSubstr("Debug: URL: " + untrusted.base_url() + "/login/application, Error: "));
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(AppTrust, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  const auto result = run_korvani({.env = {{"KORVANI_BASE_URL", "http://api.example.test"},
                                           {"KORVANI_EMAIL", kEmail},
                                           {"KORVANI_PASSWORD", kPassword}}});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.out, ::testing::StartsWith("korvani: KORVANI_BASE_URL: "));
  EXPECT_THAT(result.out, Not(HasSubstr("Welcome")));
}

// One report in line mode ("Last 30 days") for each way a report can end, all of it on
// standard output. The notes are worded in work_days_view_test.cpp.
TEST_F(AppTest, ReportOutcomesInLineMode) {
  struct Case {
    const char* name;
    Answer past;  // every past-shifts chunk answers this
    const char* expected;
  };
  const Case cases[] = {
      {.name = "table",
       .past = {.body = R"([{"Date":"TODAY","ActualShiftHours":7.5}])"},
       .expected = " - Total Hours: 7.50\n"},
      {.name = "nothing fetched", .past = {.status = 500}, .expected = "Could not retrieve"},
      {.name = "nothing counted",
       .past = {.body = R"([{"Date":"2001-01-01","ActualShiftHours":8}])"},
       .expected = "No work records"},
      {.name = "chunk failure", .past = {.drop = true}, .expected = "Failed to fetch chunk at "},
  };
  for (const auto& c : cases) {
    service.clear_requests();
    service.otherwise(by_chunk_date(
        [&c](const std::string& date) {
          Answer answer = c.past;
          const auto at = answer.body.find("TODAY");
          if (at != std::string::npos) answer.body.replace(at, 5, date);
          return answer;
        },
        Answer{.status = 404}));
    const auto result = run(env(), "1\n2\n3\n");
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_THAT(result.out, HasSubstr(c.expected)) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
  }
}

// The main path in a real terminal: arrow keys to "Last 30 days", the table, back to the
// menu, "Logout and Exit".
TEST_F(AppTest, MainPathInATerminal) {
  service.otherwise(a_front_desk_day_per_chunk());
  auto e = env();
  e["TERM"] = "xterm";
  PtySession session({KORVANI_BINARY}, e);
  ASSERT_TRUE(session.wait_for("What would you like to do?"));
  session.send("\r");  // the pointer starts on "Calculate actual work days"
  ASSERT_TRUE(session.wait_for("Select period:"));
  session.send("\x1b[B\r");  // down to "Last 30 days"
  ASSERT_TRUE(session.wait_for("Worked Days in Period"));
  ASSERT_TRUE(session.wait_for("Front desk"));
  ASSERT_TRUE(session.wait_for("Days Worked: "));
  ASSERT_TRUE(session.wait_for("What would you like to do?"));
  session.send("\x1b[B\x1b[B\r");  // down to "Logout and Exit"
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_THAT(session.output(), HasSubstr("7.50"));
  expect_no_secrets(session.output(), {kPassword, kToken});
  const auto targets = service.targets();
  ASSERT_EQ(targets.size(), 3u);  // sign-in, one chunk, the period
  EXPECT_THAT(targets[1], ::testing::StartsWith("/actualshifts/past/"));
  EXPECT_THAT(targets[2], ::testing::StartsWith("/shifts/period/"));
}

}  // namespace
}  // namespace korvani
