// A hostile service at sign-in and in the profile, end to end: answers that give no session,
// a server that never answers, certificates that must be refused, and traps in the profile's
// texts. Every run ends on its own with a clear line and no escape sequence in its output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "support/end_to_end.h"
#include "support/hostile_run.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/service_fixtures.h"
#include "support/silent_server.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// Time-outs of 15 s (sign-in) and 30 s (other calls) shrink to 0.3 s and 0.6 s, for runs
// in which no call is meant to succeed.
constexpr const char* kShortTimeouts = "0.02";

// The failure lines naming the attempt at `path` that ended the sign-in.
std::string debug_line(const std::string& base_url, const std::string& path,
                       const std::string& rest) {
  return std::string(kLoginFailed) + "\n" + kDebug + "URL: " + base_url + path + ", " + rest;
}

TEST(HostileSignIn, AnswersThatGiveNoSessionEndInAFailedSignIn) {
  FakeService other;  // where a redirect points; must never be asked anything
  struct Case {
    const char* name;
    Answer answer;      // every sign-in address answers this
    const char* debug;  // the debug line after "URL: <base>/login/, "
  };
  // (An answer past the size bound is proven in-process, with a small bound.)
  const Case cases[] = {
      {.name = "cut short",
       .answer = {.body = ann_answer(), .truncated = true},
       .debug = "Error: transfer closed"},
      {.name = "nested thousands deep",
       .answer = {.body = ann_answer(R"(,"Deep":)" + nested(20000))},
       .debug = "Status: 200\n"},
      {.name = "a redirect to another service",
       .answer = {.status = 302,
                  .headers = {{"Location", other.base_url() + "/login/application"}}},
       .debug = "Status: 302\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    service.otherwise(always(c.answer));
    const ProgramResult result = run_against_hostile(service_env(service), "");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr(debug_line(service.base_url(), "/login/", c.debug)));
    EXPECT_EQ(service.requests().size(), 5u);
  }
  EXPECT_TRUE(other.requests().empty());
}

TEST(HostileSignIn, AServerThatNeverAnswersIsLeftAtTheFirstTimeOut) {
  SilentServer silent;
  FakeService trusted;  // only for its authority file
  const std::string base_url = "https://127.0.0.1:" + std::to_string(silent.port());
  auto env = service_env(trusted);
  env["KORVANI_BASE_URL"] = base_url;
  env["KORVANI_TEST_TIMEOUT_SCALE"] = kShortTimeouts;
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult result = run_against_hostile(env, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // a hang guard
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr(debug_line(base_url, "/login/application", "Error: ")));
  EXPECT_EQ(silent.connections(), 1);  // the other addresses are on the same host
  // libcurl words it by stage: "Operation timed out", or "SSL connection timeout" when the
  // handshake is what ran out of time on a slow machine.
  EXPECT_THAT(result.out, ::testing::ContainsRegex("timed out|timeout"));
}

TEST(HostileSignIn, CertificatesThatCannotBeVerifiedAreRefusedBeforeAnythingIsSent) {
  for (const RefusedCertificate& c : kRefusedCertificates) {
    SCOPED_TRACE(c.reason);
    FakeService service({.cert = c.kind});
    const ProgramResult result = run_against_hostile(service_env(service), "");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out,
                HasSubstr(debug_line(service.base_url(), "/login/application", "Error: ")));
    EXPECT_THAT(result.out, HasSubstr(c.reason));
    EXPECT_TRUE(service.requests().empty());
  }
}

// ---- the profile ----

TEST(HostileProfile, TerminalControlsAndDeepNestingAreShownHarmless) {
  FakeService service;
  const std::string controls = R"(,"Title":"\u001b]0;owned\u0007\u001b[2J","Rank":"\u009b31m")";
  const std::string deep = R"(,"Deep":)" + nested(500, R"("bottom")");  // the deepest it reads
  answer_sign_in(service, Answer{.body = ann_answer(controls + deep)});
  const ProgramResult result = run_against_hostile(service_env(service), "2\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(R"("Title": "\u001b]0;owned\u0007\u001b[2J")"));
  EXPECT_THAT(result.out, HasSubstr(R"("Rank": "\u009b31m")"));
  EXPECT_THAT(result.out, HasSubstr(std::string(1000, ' ') + "\"bottom\""));
}

TEST(HostileProfile, TextThatIsNotUtf8IsShownWithReplacementCharacters) {
  FakeService service;
  answer_sign_in(service, Answer{.body = kToken});  // a bare token
  auto env = service_env(service);
  env["KORVANI_EMAIL"] = "ann\xFF\xC3@example.test";
  const ProgramResult result = run_against_hostile(env, "2\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr("\"Email\": \"ann\xEF\xBF\xBD\xEF\xBF\xBD@example.test\""));
  EXPECT_EQ(result.out.find('\xFF'), std::string::npos);
}

}  // namespace
}  // namespace korvani
