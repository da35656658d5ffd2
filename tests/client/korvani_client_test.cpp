#include "client/korvani_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_console.h"
#include "fake_service.h"

namespace korvani {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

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
  void TearDown() override { EXPECT_THAT(out.text(), Not(HasSubstr(kPassword))); }

  FakeService service;  // declared first: outlives the client
  CapturedConsole out;
  KorvaniClient client{{service.base_url(), {.ca_file = service.ca_file()}}, out.console()};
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
      {"token at the first address",
       {{"/login/application", ok(R"({"SessionToken":"tok-1"})")}},
       "tok-1",
       1,
       ""},
      {"404 four times, then a token at /login/",
       {{"/login/", ok(R"({"Token":"tok-5"})")}},
       "tok-5",
       5,
       ""},
      {"empty SessionToken gives the filled Token",
       {{"/Login", ok(R"({"SessionToken":"","Token":"tok-t"})")}},
       "tok-t",
       2,
       ""},
      {"securitytoken before Token, whatever their order in the answer",
       {{"/Login", ok(R"({"Token":"tok-t","securitytoken":"tok-s"})")}},
       "tok-s",
       2,
       ""},
      {"a short JSON token is fine", {{"/Login", ok(R"({"Token":"ab"})")}}, "ab", 2, ""},
      {"a text token of 21 characters", {{"/Login", ok(k21Chars)}}, k21Chars, 2, ""},
      {"a text token of 20 characters (40 bytes) is refused",
       {{"/login/application", ok(k20Chars)}, {"/login/", ok(k20Chars)}},
       std::nullopt,
       5,
       "/login/, Status: 200"},
      {"white space and a one-sided quote are stripped",
       {{"/Login/", ok("  \"abcdefghijklmnopqrstuvwxyz \n")}},
       "abcdefghijklmnopqrstuvwxyz",
       3,
       ""},
      {"any number of quotes at both ends",
       {{"/Login/", ok("\"\"abcdefghijklmnopqrstuvwxyz\"\"\"")}},
       "abcdefghijklmnopqrstuvwxyz",
       3,
       ""},
      {"a JSON string is not an object",
       {{"/login/", ok(json_string)}},
       std::nullopt,
       5,
       "/login/, Error: "},
      {"a JSON array is not an object",
       {{"/login/", ok(R"(["tok-a"])")}},
       std::nullopt,
       5,
       "/login/, Error: "},
      {"only the last attempt is reported",
       {{"/login/application", ok(json_string)}},
       std::nullopt,
       5,
       "/login/, Status: 404"},
      {"an object without a token",
       {{"/login/", ok(R"({"EmployeeId":3})")}},
       std::nullopt,
       5,
       "/login/, Status: 200"},
      {"201 with a token",
       {{"/login/", Answer{.status = 201, .body = R"({"Token":"t"})"}}},
       std::nullopt,
       5,
       "/login/, Status: 201"},
      {"204", {{"/login/", Answer{.status = 204}}}, std::nullopt, 5, "/login/, Status: 204"},
      {"a redirect is not followed",
       {{"/login/", Answer{.status = 302, .headers = {{"Location", "/login/application"}}}},
        {"/login/application", Answer{.status = 500}}},
       std::nullopt,
       5,
       "/login/, Status: 302"},
      {"a token with a line break",
       {{"/login/", ok(R"({"SessionToken":"tok\r\nX-Evil: 1"})")}},
       std::nullopt,
       5,
       "/login/, Status: 200"},
      {"a text token with a tab",
       {{"/login/", ok("abcdefghij\tklmnopqrstuvwxyz")}},
       std::nullopt,
       5,
       "/login/, Status: 200"},
      {"a first filled token member that is not text",
       {{"/login/", ok(R"({"SessionToken":12345,"Token":"tok-t"})")}},
       std::nullopt,
       5,
       "/login/, Status: 200"},
      {"a dropped connection, then the next addresses",
       {{"/login/application", Answer{.drop = true}}, {"/login/", ok(R"({"Token":"tok-5"})")}},
       "tok-5",
       5,
       ""},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    for (const auto& [path, answer] : c.answers) service.script("POST", path, answer);
    CapturedConsole out;
    KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, out.console());

    EXPECT_EQ(client.login(kEmail, kPassword), c.token.has_value());
    EXPECT_EQ(client.session_token, c.token);
    std::vector<std::string> posted;
    for (const auto& request : service.requests()) posted.push_back(request.path);
    EXPECT_EQ(posted, std::vector(kSignInPaths.begin(), kSignInPaths.begin() + c.posts));
    if (c.token) {
      EXPECT_EQ(out.text(), "");
    } else {
      const std::string debug = "Debug: URL: " + service.base_url() + c.debug;
      EXPECT_THAT(out.lines(),
                  ElementsAre("Login failed.", AllOf(StartsWith(debug), Not(EndsWith(": ")))));
    }
    EXPECT_THAT(out.text(), Not(HasSubstr(kPassword)));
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
  EXPECT_EQ(client.user_info->dump(), answer);
  EXPECT_EQ(client.employee_id, Json("E-7"));
}

TEST_F(SignInTest, LeavesTheEmployeeIdEmptyWhenTheJsonAnswerHasNone) {
  service.script("POST", "/login/application", ok(R"({"SessionToken":"tok-1"})"));
  client.employee_id = Json(5);
  ASSERT_TRUE(client.login(kEmail, kPassword));
  EXPECT_EQ(client.employee_id, std::nullopt);
}

TEST_F(SignInTest, KeepsOnlyTheEmailAsProfileForABareToken) {
  service.script("POST", "/login/application", ok("abcdefghijklmnopqrstuvwxyz"));
  client.employee_id = Json(5);
  ASSERT_TRUE(client.login(kEmail, kPassword));
  EXPECT_EQ(client.user_info, Json({{"Email", kEmail}}));
  EXPECT_EQ(client.employee_id, Json(5));
}

TEST(SignInCertificates, FailsWithTheErrorFormAgainstAnUntrustedServer) {
  FakeService service(FakeService::Options{.cert = CertKind::self_signed});
  CapturedConsole out;
  KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, out.console());
  EXPECT_FALSE(client.login(kEmail, kPassword));
  EXPECT_EQ(client.session_token, std::nullopt);
  EXPECT_THAT(out.lines(),
              ElementsAre("Login failed.",
                          "Debug: URL: " + service.base_url() +
                              "/login/, Error: SSL certificate problem: self-signed certificate"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
