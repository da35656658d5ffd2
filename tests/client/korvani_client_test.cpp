#include "client/korvani_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_service.h"
#include "support/matchers.h"
#include "support/recording_reporter.h"

namespace korvani {
namespace {

using namespace testing;

const std::vector<std::string> kSignInPaths = {"/login/application", "/Login", "/Login/", "/login",
                                               "/login/"};
const std::string kEmail = "ann@example.test";
const std::string kPassword = "pw-Zq9!secret";

// 21 and 20 characters of two bytes each: bytes must not be what is counted.
const std::string k21Chars =
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
const std::string k20Chars = k21Chars.substr(2);

class SignInTest : public ::testing::Test {
 protected:
  FakeService service;  // declared first: outlives the client
  RecordingReporter reporter;
  KorvaniClient client{{service.base_url(), {.ca_file = service.ca_file()}}, reporter};
};

Answer ok(std::string body) { return Answer{.body = std::move(body)}; }

struct SignInCase {
  const char* name;
  std::vector<std::pair<std::string, Answer>> answers;  // other paths answer 404
  std::optional<std::string> token;                     // no value: sign-in fails
  std::size_t posts;
  std::string debug;  // the debug line's text after "{base}", or its start for Error forms
};

TEST(SignIn, FollowsTheAddressesAndTokenRules) {
  const std::string json_string = "\"abcdefghijklmnopqrstuvwxyz\"";
  const std::vector<SignInCase> cases = {
      {.name = "token at the first address",
       .answers = {{"/login/application", ok(R"({"SessionToken":"tok-1"})")}},
       .token = "tok-1",
       .posts = 1,
       .debug = ""},
      {.name = "404 four times, then a token at /login/",
       .answers = {{"/login/", ok(R"({"Token":"tok-5"})")}},
       .token = "tok-5",
       .posts = 5,
       .debug = ""},
      {.name = "empty SessionToken gives the filled Token",
       .answers = {{"/Login", ok(R"({"SessionToken":"","Token":"tok-t"})")}},
       .token = "tok-t",
       .posts = 2,
       .debug = ""},
      {.name = "securitytoken before Token, whatever their order in the answer",
       .answers = {{"/Login", ok(R"({"Token":"tok-t","securitytoken":"tok-s"})")}},
       .token = "tok-s",
       .posts = 2,
       .debug = ""},
      {.name = "a short JSON token is fine",
       .answers = {{"/Login", ok(R"({"Token":"ab"})")}},
       .token = "ab",
       .posts = 2,
       .debug = ""},
      {.name = "a text token of 21 characters",
       .answers = {{"/Login", ok(k21Chars)}},
       .token = k21Chars,
       .posts = 2,
       .debug = ""},
      {.name = "a text token of 20 characters (40 bytes) is refused",
       .answers = {{"/login/application", ok(k20Chars)}, {"/login/", ok(k20Chars)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "white space and a one-sided quote are stripped",
       .answers = {{"/Login/", ok("  \"abcdefghijklmnopqrstuvwxyz \n")}},
       .token = "abcdefghijklmnopqrstuvwxyz",
       .posts = 3,
       .debug = ""},
      {.name = "any number of quotes at both ends",
       .answers = {{"/Login/", ok("\"\"abcdefghijklmnopqrstuvwxyz\"\"\"")}},
       .token = "abcdefghijklmnopqrstuvwxyz",
       .posts = 3,
       .debug = ""},
      {.name = "a JSON string is not an object",
       .answers = {{"/login/", ok(json_string)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Error: "},
      {.name = "a JSON array is not an object",
       .answers = {{"/login/", ok(R"(["tok-a"])")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Error: "},
      {.name = "only the last attempt is reported",
       .answers = {{"/login/application", ok(json_string)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 404"},
      {.name = "an object without a token",
       .answers = {{"/login/", ok(R"({"EmployeeId":3})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "201 with a token",
       .answers = {{"/login/", Answer{.status = 201, .body = R"({"Token":"t"})"}}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 201"},
      {.name = "204",
       .answers = {{"/login/", Answer{.status = 204}}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 204"},
      {.name = "a redirect is not followed",
       .answers = {{"/login/",
                    Answer{.status = 302, .headers = {{"Location", "/login/application"}}}},
                   {"/login/application", Answer{.status = 500}}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 302"},
      {.name = "a token with a line break",
       .answers = {{"/login/", ok(R"({"SessionToken":"tok\r\nX-Evil: 1"})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "a text token with a tab",
       .answers = {{"/login/", ok("abcdefghij\tklmnopqrstuvwxyz")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "a first filled token member that is not text",
       .answers = {{"/login/", ok(R"({"SessionToken":12345,"Token":"tok-t"})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "a dropped connection, then the next addresses",
       .answers = {{"/login/application", Answer{.drop = true}},
                   {"/login/", ok(R"({"Token":"tok-5"})")}},
       .token = "tok-5",
       .posts = 5,
       .debug = ""},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    for (const auto& [path, answer] : c.answers) service.script("POST", path, answer);
    RecordingReporter reporter;
    KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, reporter);

    EXPECT_EQ(client.login(kEmail, kPassword), c.token.has_value());
    EXPECT_EQ(client.session_token(), c.token);
    std::vector<std::string> posted;
    for (const auto& request : service.requests()) posted.push_back(request.path);
    EXPECT_EQ(posted, std::vector(kSignInPaths.begin(), kSignInPaths.begin() + c.posts));
    if (c.token) {
      EXPECT_TRUE(reporter.sign_in_failures.empty());
    } else {
      const std::string debug = "URL: " + service.base_url() + c.debug;
      EXPECT_THAT(
          reporter.sign_in_failures,
          ElementsAre(AllOf(StartsWith(debug), Not(EndsWith(": ")), Not(HasSubstr(kPassword)))));
    }
  }
}

TEST_F(SignInTest, PostsTheJsonBodyAndHeadersInOrder) {
  service.script("POST", "/login/application", ok(R"({"Token":"tok-1"})"));
  ASSERT_TRUE(client.login("ann@example.test", "p\"w\\\xC3\xA9"));

  const RecordedRequest request = service.requests().at(0);
  EXPECT_EQ(request.body, R"({"Email":"ann@example.test","Password":"p\"w\\)"
                          "\xC3\xA9"
                          R"(","Name":"KorvaniCLI","Key":"p\"w\\)"
                          "\xC3\xA9"
                          R"("})");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_THAT(request.header("User-Agent").value_or(""), StartsWith("korvani/"));
}

TEST_F(SignInTest, KeepsTheWholeJsonAnswerAsProfileWithItsEmployeeId) {
  const std::string answer = R"({"Name":"Ann","SessionToken":"tok-1","EmployeeId":"E-7"})";
  service.script("POST", "/login/application", ok(answer));
  ASSERT_TRUE(client.login(kEmail, kPassword));
  EXPECT_EQ(client.user_info()->dump(), answer);
  EXPECT_EQ(client.employee_id(), Json("E-7"));
}

TEST(SignInSession, ReplacesTheEmployeeIdOnlyForAJsonAnswer) {
  struct Case {
    const char* answer;
    std::optional<Json> employee_id;  // after signing in, from an id of 5 before
    Json profile;
  };
  const Case cases[] = {
      {.answer = R"({"SessionToken":"tok-1"})",
       .employee_id = std::nullopt,
       .profile = Json{{"SessionToken", "tok-1"}}},
      // A bare token keeps only the e-mail address as the profile, and the id as it was.
      {.answer = "abcdefghijklmnopqrstuvwxyz",
       .employee_id = Json(5),
       .profile = Json{{"Email", kEmail}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    FakeService service;
    service.script("POST", "/login/application", ok(c.answer));
    RecordingReporter reporter;
    KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, reporter,
                         {.employee_id = Json(5)});
    ASSERT_TRUE(client.login(kEmail, kPassword));
    EXPECT_EQ(client.employee_id(), c.employee_id);
    EXPECT_EQ(client.user_info(), c.profile);
  }
}

TEST(SignInBounds, AnAnswerPastTheBoundIsAFailedAttempt) {
  FakeService service;
  service.otherwise([](const RecordedRequest&) { return ok(std::string(2048, ' ') + "{}"); });
  RecordingReporter reporter;
  KorvaniClient client({service.base_url(), {.ca_file = service.ca_file(), .max_body = 1024}},
                       reporter);
  EXPECT_FALSE(client.login(kEmail, kPassword));
  EXPECT_THAT(reporter.sign_in_failures, ElementsAre("URL: " + service.base_url() +
                                                     "/login/, Error: response larger than 1 KiB"));
  EXPECT_EQ(service.requests().size(), 5u);
}

TEST(SignInCertificates, FailsWithTheErrorFormAgainstAnUntrustedServer) {
  FakeService service(FakeService::Options{.cert = CertKind::self_signed});
  RecordingReporter reporter;
  KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, reporter);
  EXPECT_FALSE(client.login(kEmail, kPassword));
  EXPECT_EQ(client.session_token(), std::nullopt);
  EXPECT_THAT(reporter.sign_in_failures,
              ElementsAre("URL: " + service.base_url() +
                          "/login/, Error: SSL certificate problem: self-signed certificate"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
