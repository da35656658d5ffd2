// End-to-end runs of the real program in line mode against the local fake service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/silent_server.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;

// Runs the built program as a child process against a fake service and checks its exit status, its
// output and the requests that arrive. Most tests feed numbered menu answers as lines of input
// through the fixture, which scripts an accepted sign-in first; a test of failed sign-ins then
// replaces that answer. The trust tests need no such sign-in and stand outside the fixture. The
// last test drives the same menu with arrow keys on a pseudo-terminal. The service's request log
// is the shared state: it tells what was sent, so loops over cases clear it before each run.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { accept_sign_in(service, R"(,"EmployeeId":7,"FirstName":"Ann")"); }

  // Without credentials the program has to prompt, so the input must then begin with the email and
  // password lines.
  std::map<std::string, std::string> env(bool with_credentials = true) const {
    return service_env(service, with_credentials);
  }

  // Each line of `input` answers one prompt in turn: with credentials set, "2\n3\n" shows the
  // profile and then logs out. `cwd` matters to a test that puts a .env file in its folder.
  ProgramResult run(std::map<std::string, std::string> environment, std::string input,
                    std::string cwd = {}) {
    return run_korvani({.env = std::move(environment), .input = std::move(input), .cwd = cwd});
  }

  // GoogleTest builds a new fixture for each test, so every test starts with an empty request log.
  FakeService service;
};

TEST_F(AppTest, CredentialsFromTheEnvironmentSignInWithoutAPrompt) {
  const auto result = run(env(), "2\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, Not(HasSubstr(kEmailPrompt)));
  EXPECT_THAT(result.out, Not(HasSubstr(kPasswordPrompt)));
  EXPECT_THAT(result.out, HasSubstr(kWelcome + "\n"s + kLoginSuccessful + "\n"));
  EXPECT_THAT(result.out, HasSubstr(kMainQuestion));
  EXPECT_THAT(result.out, HasSubstr("\"FirstName\": \"Ann\""));  // the profile, token left out
  // The profile comes from the sign-in's own answer: showing it costs no second request.
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(AppTest, MenuCancelledAtEndOfInputEndsLikeLogout) {
  const auto result = run(env(), "");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(kLoginSuccessful));
}

TEST_F(AppTest, AnEmptyVariableCountsAsUnsetAndItsPromptIsShown) {
  auto e = env();
  e["KORVANI_EMAIL"] = "";
  // The email takes the first line, and as the password is set, the next line already answers the
  // menu.
  const auto result = run(e, std::string(kEmail) + "\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(kEmailPrompt));
  EXPECT_THAT(result.out, Not(HasSubstr(kPasswordPrompt)));
  EXPECT_THAT(result.out, HasSubstr(kLoginSuccessful));
  EXPECT_THAT(service.requests().at(0).body, HasSubstr(kEmail));
}

TEST_F(AppTest, AnEmptyEmailStillAsksForThePasswordThenEndsQuietly) {
  // The blank line is the email and "whatever" the password. Neither the success nor the failure
  // text may follow, and nothing is sent.
  const auto result = run(env(false), "\nwhatever\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(kEmailPrompt));
  EXPECT_THAT(result.out, HasSubstr(kPasswordPrompt));
  EXPECT_THAT(result.out, Not(HasSubstr("Login")));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(AppTest, EnvFileSuppliesCredentialsAndSetVariablesWin) {
  const std::string dir = fresh_folder("env-file");
  // The email is in both places and the password only in the file, so one sign-in body shows both
  // which source wins and that the file is read, `export` and quotes included.
  std::ofstream(dir + ".env") << "KORVANI_EMAIL=from-file@example.test\n"
                              << "export KORVANI_PASSWORD=\"" << kPassword << "\"\n";
  auto e = env(false);
  e["KORVANI_EMAIL"] = kEmail;
  const auto result = run(e, "3\n", dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, Not(HasSubstr(kEmailPrompt)));
  EXPECT_THAT(result.out, Not(HasSubstr(kPasswordPrompt)));
  const std::string body = service.requests().at(0).body;
  EXPECT_THAT(body, HasSubstr(kEmail));
  EXPECT_THAT(body, HasSubstr(kPassword));
}

// The three lines stay, and the last line says why: only credentials the service refused are
// called refused.
TEST_F(AppTest, AFailedSignInPrintsThreeLinesThenWhyAndEndsWithStatusOne) {
  std::string closed;  // nothing listens there
  {
    // The server is there to obtain a port; leaving the block destroys it before the address is
    // used.
    SilentServer gone;
    closed = "https://127.0.0.1:" + std::to_string(gone.port());
  }
  const std::string base = service.base_url();
  struct Case {
    const char* name;
    Answer first;         // of the first sign-in address; the others answer 404
    std::string address;  // KORVANI_BASE_URL
    std::string debug;    // the debug line after the address
    std::string why;      // the last line, before libcurl's reason when not reached
    std::size_t requests;
  };
  // A 401 stops at the first address, hence one request. After a 500 the other addresses are tried
  // too, five requests in all: the debug line then names the last one with its 404, while the
  // closing line keeps the first one's 500.
  const Case cases[] = {
      // Refused credentials are not offered to the other addresses.
      {.name = "refused",
       .first = {.status = 401},
       .address = base,
       .debug = "/login/application, Status: 401",
       .why = refused_credentials(401),
       .requests = 1},
      {.name = "no session",
       .first = {.status = 500},
       .address = base,
       .debug = "/login/, Status: 404",
       .why = answered_without_session(base, 500),
       .requests = 5},
      {.name = "not reached",
       .first = {},  // never asked
       .address = closed,
       .debug = "/login/application, Error: ",
       .why = could_not_reach(closed),
       .requests = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.clear_requests();
    answer_sign_in(service, c.first);
    auto environment = env();
    environment["KORVANI_BASE_URL"] = c.address;
    const auto result = run(environment, "");
    EXPECT_EQ(result.status, 1);
    // libcurl words why nothing answered; the debug line and the last give the same reason.
    std::string reason;
    // The wording is cut from the debug line, from after ", Error: " to the line's end, and
    // expected again in the last line. For the other cases it stays empty and adds nothing below.
    if (c.address == closed) {
      const std::string error = ", Error: ";
      const auto from = result.out.find(error);
      ASSERT_NE(from, std::string::npos) << result.out;
      const auto start = from + error.size();
      reason = result.out.substr(start, result.out.find('\n', start) - start);
      EXPECT_THAT(reason, Not(::testing::IsEmpty()));
    }
    // The whole output is compared, so an extra line or prompt fails the test too.
    EXPECT_EQ(result.out, kWelcome + "\n"s + kLoginFailed + "\n" + kDebug + "URL: " + c.address +
                              c.debug + reason + "\n" + kCheckCredentials + "\n" + c.why + reason +
                              "\n");
    EXPECT_EQ(service.requests().size(), c.requests);
  }
}

TEST(AppTrust, AnUntrustedCertificateFailsTheSignInBeforeAnythingIsSent) {
  FakeService untrusted({.cert = CertKind::self_signed});
  const auto result = run_korvani({.env = service_env(untrusted)});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out,
              HasSubstr("Debug: URL: " + untrusted.base_url() + "/login/application, Error: "));
  // The credentials were set, so an empty log shows that they did not leave the program.
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(AppTrust, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  const auto result = run_korvani({.env = {{"KORVANI_BASE_URL", "http://api.example.test"},
                                           {"KORVANI_EMAIL", kEmail},
                                           {"KORVANI_PASSWORD", kPassword}}});
  EXPECT_EQ(result.status, 2);
  // The message must open the output: the address is rejected before the welcome and the sign-in.
  EXPECT_THAT(result.out, ::testing::StartsWith("korvani: KORVANI_BASE_URL: "));
  EXPECT_THAT(result.out, Not(HasSubstr("Welcome")));
}

// One report in line mode ("Last 30 days") for each way a report can end, all of it on
// standard output.
TEST_F(AppTest, ReportOutcomesInLineMode) {
  struct Case {
    const char* name;
    Answer past;  // every past-shifts chunk answers this
    std::string expected;
  };
  // A fixed date would fall out of the last 30 days, so the table's row says TODAY until it is
  // served. The 2001 row is fetched but lies outside the period, which gives "no records" rather
  // than "nothing came".
  const Case cases[] = {
      {.name = "table",
       .past = {.body = R"([{"Date":"TODAY","ActualShiftHours":7.5}])"},
       .expected = total_hours("7.50") + "\n"},
      {.name = "nothing fetched", .past = {.status = 500}, .expected = kNothingCame},
      {.name = "nothing counted",
       .past = {.body = R"([{"Date":"2001-01-01","ActualShiftHours":8}])"},
       .expected = kNoRecords},
      {.name = "chunk failure", .past = {.drop = true}, .expected = kFailedChunk},
  };
  for (const auto& c : cases) {
    service.clear_requests();
    service.otherwise(by_chunk_date(
        [&c](const std::string& date) {
          // Works on a copy, so the placeholder is still there for another chunk; bodies without
          // it go out unchanged.
          Answer answer = c.past;
          const auto at = answer.body.find("TODAY");
          if (at != std::string::npos) answer.body.replace(at, 5, date);
          return answer;
        },
        Answer{.status = 404}));
    // 1 starts the calculation, 2 picks the last 30 days and 3 logs out. The menu outlives a
    // failed report, so the status is 0 in every case.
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
  // Keys are sent only once the question they answer has shown.
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send("\r");  // the pointer starts on "Calculate actual work days"
  ASSERT_TRUE(session.wait_for(kSelectPeriod));
  session.send("\x1b[B\r");  // down to "Last 30 days"
  ASSERT_TRUE(session.wait_for(kWorkedDaysTitle));
  ASSERT_TRUE(session.wait_for("Front desk"));
  ASSERT_TRUE(session.wait_for(kDaysWorked));
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  // The pointer is back on the first entry, so two steps down reach the third.
  session.send("\x1b[B\x1b[B\r");  // down to "Logout and Exit"
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_THAT(session.output(), HasSubstr("7.50"));
  expect_no_secrets(session.output(), {kPassword, kToken});
  const auto targets = service.targets();
  // The exact count also shows that 30 days fit in one chunk and that nothing is asked twice.
  ASSERT_EQ(targets.size(), 3u);  // sign-in, one chunk, the period
  EXPECT_THAT(targets[1], ::testing::StartsWith("/actualshifts/past/"));
  EXPECT_THAT(targets[2], ::testing::StartsWith("/shifts/period/"));
}

}  // namespace
}  // namespace korvani
