/*
 * Checks how KorvaniClient signs in and finds the employee id, both on scripted answers and over
 * HTTPS against a local service. A scripted test gives a fake transport its answers, by path or in
 * call order, calls login() or get_employee_id(), then looks at the requests sent, the session
 * left behind and what the reporter was told. An HTTPS test starts a service, puts a client on it
 * and goes through libcurl, so time-outs, dropped connections and certificate errors are real. The
 * sign-in address list is shared, and its order is the order in which the client must try them.
 */
#include "client/korvani_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fake_service.h"
#include "support/matchers.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"
#include "support/service_fixtures.h"
#include "support/silent_server.h"
#include "support/test_clients.h"

namespace korvani {
namespace {

using namespace test;

// Tests compare the posted paths with the first n entries of this list, so moving an entry changes
// what they demand of login(). The last entry is also the address named in the report once all
// five have failed.
const std::vector<std::string> kSignInPaths = {"/login/application", "/Login", "/Login/", "/login",
                                               "/login/"};
const std::string kEmail = "ann@example.test";
// Must not occur in any text a failure may rightly contain, since a test searches the reported
// lines for it to prove that the password is not shown.
const std::string kPassword = "pw-Zq9!secret";

// 21 and 20 characters of two bytes each: bytes must not be what is counted.
const std::string k21Chars =
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
// Cutting two bytes removes exactly one whole character, so the text stays valid UTF-8: 42 bytes
// become 40, and 21 characters become 20.
const std::string k20Chars = k21Chars.substr(2);

// Has no slash at its end, as the expected URLs are made by appending paths that start with one.
const std::string kBase(kScriptedBase);

// The client against the local HTTPS service: the whole way, libcurl included.
class SignInOverHttpsTest : public ::testing::Test {
 protected:
  FakeService service;  // declared first: outlives the client
  RecordingReporter reporter;
  // Members are built in the order declared and destroyed in reverse, so the reporter too must
  // stand above this line: the client is given both and has to go first.
  HttpsClient https{service, reporter};
  KorvaniClient& client = https.client;
};

// Leaves the status at its default, which the client takes as a successful answer.
Answer ok(std::string body) { return Answer{.body = std::move(body)}; }

// Uses EXPECT rather than ASSERT because an ASSERT needs a function returning void; a request with
// another method is reported, and its path still lands in the result.
std::vector<std::string> posted_paths(const ScriptedTransport& transport) {
  std::vector<std::string> posted;
  for (const SentRequest& request : transport.requests()) {
    EXPECT_EQ(request.method, "POST") << request.url;
    posted.push_back(request.path());
  }
  return posted;
}

struct SignInCase {
  const char* name;
  std::vector<std::pair<std::string, HttpResult>> answers;  // other paths answer 404
  std::optional<std::string> token;                         // no value: sign-in fails
  // Also the length of the prefix taken from kSignInPaths, so it must not exceed 5.
  std::size_t posts;
  // Left empty in rows that give a token, where it is not read. Error rows stop at "Error: " so
  // that the wording of the JSON error is not fixed here.
  std::string debug;  // the debug line's text after "{base}", or its start for Error forms
};

TEST(SignIn, FollowsTheAddressesAndTokenRules) {
  // The quotes are part of the body, which makes it valid JSON. Its 26 letters would be long
  // enough for a text token, so the row shows that JSON of the wrong kind fails instead of being
  // read as text. The rows with uneven quotes are not valid JSON and do take the text route.
  const std::string json_string = "\"abcdefghijklmnopqrstuvwxyz\"";
  // The report tells of the last attempt only, so a failing row puts the answer it is about at
  // /login/. The row with the JSON string at the first address shows the opposite: its error gives
  // way to the 404 that came last.
  const std::vector<SignInCase> cases = {
      {.name = "token at the first address",
       .answers = {{"/login/application", reply_ok(R"({"SessionToken":"tok-1"})")}},
       .token = "tok-1",
       .posts = 1,
       .debug = ""},
      {.name = "404 four times, then a token at /login/",
       .answers = {{"/login/", reply_ok(R"({"Token":"tok-5"})")}},
       .token = "tok-5",
       .posts = 5,
       .debug = ""},
      {.name = "empty SessionToken gives the filled Token",
       .answers = {{"/Login", reply_ok(R"({"SessionToken":"","Token":"tok-t"})")}},
       .token = "tok-t",
       .posts = 2,
       .debug = ""},
      {.name = "securitytoken before Token, whatever their order in the answer",
       .answers = {{"/Login", reply_ok(R"({"Token":"tok-t","securitytoken":"tok-s"})")}},
       .token = "tok-s",
       .posts = 2,
       .debug = ""},
      {.name = "a short JSON token is fine",
       .answers = {{"/Login", reply_ok(R"({"Token":"ab"})")}},
       .token = "ab",
       .posts = 2,
       .debug = ""},
      {.name = "a text token of 21 characters",
       .answers = {{"/Login", reply_ok(k21Chars)}},
       .token = k21Chars,
       .posts = 2,
       .debug = ""},
      {.name = "a text token of 20 characters (40 bytes) is refused",
       .answers = {{"/login/application", reply_ok(k20Chars)}, {"/login/", reply_ok(k20Chars)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "white space and a one-sided quote are stripped",
       .answers = {{"/Login/", reply_ok("  \"abcdefghijklmnopqrstuvwxyz \n")}},
       .token = "abcdefghijklmnopqrstuvwxyz",
       .posts = 3,
       .debug = ""},
      {.name = "any number of quotes at both ends",
       .answers = {{"/Login/", reply_ok("\"\"abcdefghijklmnopqrstuvwxyz\"\"\"")}},
       .token = "abcdefghijklmnopqrstuvwxyz",
       .posts = 3,
       .debug = ""},
      {.name = "a JSON string is not an object",
       .answers = {{"/login/", reply_ok(json_string)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Error: "},
      {.name = "a JSON array is not an object",
       .answers = {{"/login/", reply_ok(R"(["tok-a"])")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Error: "},
      {.name = "only the last attempt is reported",
       .answers = {{"/login/application", reply_ok(json_string)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 404"},
      {.name = "an object without a token",
       .answers = {{"/login/", reply_ok(R"({"EmployeeId":3})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "201 with a token",
       .answers = {{"/login/", reply(201, R"({"Token":"t"})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 201"},
      {.name = "204",
       .answers = {{"/login/", reply(204)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 204"},
      {.name = "a redirect",
       .answers = {{"/login/", reply(302)}, {"/login/application", reply(500)}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 302"},
      {.name = "a token with a line break",
       .answers = {{"/login/", reply_ok(R"({"SessionToken":"tok\r\nX-Evil: 1"})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "a text token with a tab",
       .answers = {{"/login/", reply_ok("abcdefghij\tklmnopqrstuvwxyz")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
      {.name = "a first filled token member that is not text",
       .answers = {{"/login/", reply_ok(R"({"SessionToken":12345,"Token":"tok-t"})")}},
       .token = std::nullopt,
       .posts = 5,
       .debug = "/login/, Status: 200"},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each row, so that no token, request or report from the row before can
    // satisfy a check.
    ScriptedClient fake;
    // Scripted by path, not by call order: an answer for "/Login" is met on the second call, after
    // the 404 that "/login/application" gives when it has no script.
    for (const auto& [path, answer] : c.answers) fake.transport.script("POST", path, answer);

    EXPECT_EQ(fake.client.login(kEmail, kPassword), c.token.has_value());
    // Compares the optionals themselves, so a failed sign-in must also leave the session without a
    // token.
    EXPECT_EQ(fake.client.session_token(), c.token);
    // With posts = 3 this expects "/login/application", "/Login", "/Login/": nothing skipped,
    // repeated or sent after the token was found.
    EXPECT_EQ(posted_paths(fake.transport),
              std::vector(kSignInPaths.begin(), kSignInPaths.begin() + c.posts));
    const RecordingReporter& reporter = fake.reporter;
    if (c.token) {
      EXPECT_TRUE(reporter.sign_in_failures.empty());
    } else {
      const std::string debug = "URL: " + kBase + c.debug;
      // ElementsAre with one matcher also demands exactly one report for the whole sign-in, not
      // one for each address. A line ending in ": " would be an error without its reason.
      EXPECT_THAT(
          reporter.sign_in_failures,
          ElementsAre(AllOf(StartsWith(debug), Not(EndsWith(": ")), Not(HasSubstr(kPassword)))));
    }
  }
}

// Where a sign-in stops: at credentials refused, or at a host that gave no answer at all.
// Every other failed attempt passes on to the next address.
TEST(SignIn, StopsAtRefusedCredentialsAndAtAHostThatDoesNotAnswer) {
  const HttpResult refused = reply(401);
  // The flag in no_response(cut, true) marks an answer that had begun. With it the client goes
  // through all five addresses; without it, as with the other reason, it stops at once.
  const std::string cut = "transfer closed with 1 bytes remaining to read";
  const std::string unreachable = "Failed to connect to korvani.test port 443";
  struct Case {
    const char* name;
    std::vector<HttpResult> answers;  // of the calls in order; the rest answer 404
    std::size_t attempts;
    std::string ended;  // the reported attempt, after "URL: {base}"
    // The status the failure is put down to, which need not be that of the last attempt: a later
    // 404 does not displace an earlier 500, but a 401 that ends the sign-in does. It has no value
    // where the attempts brought no complete answer or the host gave none.
    std::optional<long> refused_with;
    std::optional<std::string> token = std::nullopt;
  };
  // In "500, then 404s" the reported line names the 404 at /login/, while refused_with stays 500.
  // Rows that need the same answer everywhere repeat it five times, since calls past the end of
  // the list get 404.
  const std::vector<Case> cases = {
      {"401 at the first address", {refused}, 1, "/login/application, Status: 401", 401},
      {"403 at the first address", {reply(403)}, 1, "/login/application, Status: 403", 403},
      {"404, then 401", {reply(404), refused}, 2, "/Login, Status: 401", 401},
      {"500, then 401: the refusal is what ended it",
       {reply(500), refused},
       2,
       "/Login, Status: 401",
       401},
      {"405 everywhere", std::vector(5, reply(405)), 5, "/login/, Status: 405", 405},
      {"500, then 404s", {reply(500)}, 5, "/login/, Status: 404", 500},
      {"405 and 500, then a token",
       {reply(405), reply(500), reply_ok(R"({"Token":"tok-3"})")},
       3,
       "",
       std::nullopt,
       "tok-3"},
      {"200 without a token everywhere", std::vector(5, reply_ok(R"({"EmployeeId":3})")), 5,
       "/login/, Status: 200", 200},
      {"200 with a JSON array, then 404s", {reply_ok("[]")}, 5, "/login/, Status: 404", 200},
      {"an HTML page everywhere",
       std::vector(5, reply_ok("<html><body>Scheduled maintenance</body></html>")), 5,
       "/login/, Status: 200", 200},
      {"an answer that failed once begun is an answer", std::vector(5, no_response(cut, true)), 5,
       "/login/, Error: " + cut, std::nullopt},
      {"no answer at the first address",
       {no_response(unreachable)},
       1,
       "/login/application, Error: " + unreachable,
       std::nullopt},
      {"404, then no answer",
       {reply(404), no_response(unreachable)},
       2,
       "/Login, Error: " + unreachable,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedClient fake;
    // Queued in call order, whatever the path, so the n-th answer meets the n-th address.
    for (const HttpResult& answer : c.answers) fake.transport.queue(answer);
    EXPECT_EQ(fake.client.login(kEmail, kPassword), c.token.has_value());
    EXPECT_EQ(fake.client.session_token(), c.token);
    EXPECT_EQ(posted_paths(fake.transport),
              std::vector(kSignInPaths.begin(), kSignInPaths.begin() + c.attempts));
    if (c.token) {
      EXPECT_TRUE(fake.reporter.sign_in_details.empty());
      continue;
    }
    // Fatal, because the next line indexes the list. It ends the whole test, so the rows after a
    // failing one are not run.
    ASSERT_EQ(fake.reporter.sign_in_details.size(), 1u);
    const SignInFailure& failure = fake.reporter.sign_in_details[0];
    EXPECT_EQ(failure.address, kBase);
    // Compared in full, not by its start: the scripted reasons are known here and must be passed
    // on word for word.
    EXPECT_EQ(failure.last_error, "URL: " + kBase + c.ended);
    EXPECT_EQ(failure.refused_with, c.refused_with);
    // Exactly one of the two explains a failure: either a status was given, or unreachable says
    // why there was none.
    EXPECT_EQ(failure.unreachable.empty(), c.refused_with.has_value());
  }
}

// A service that asks for fewer requests is not asked again, and the password not sent
// again; the wait it names is told.
TEST(SignIn, A429EndsTheSignInAtOnceWithTheWaitItNames) {
  struct Case {
    const char* name;
    std::vector<HttpResult> answers;  // of the calls in order; the rest answer 404
    std::size_t attempts;
    // No value also where a wait was named but did not end the sign-in: the 503 names 30 s, yet
    // the next address is tried and no wait is told. A date in the past gives 0 s, not a negative
    // wait.
    std::optional<std::chrono::seconds> retry_after;
  };
  const std::vector<Case> cases = {
      {"429 asking for 120 s", {busy(429, "120")}, 1, std::chrono::seconds(120)},
      {"429 without a wait", {busy(429, "")}, 1, std::nullopt},
      {"429 with a date long past",
       {busy(429, "Sun, 06 Nov 1994 08:49:37 GMT")},
       1,
       std::chrono::seconds(0)},
      {"404, then 429", {reply(404), busy(429, "30")}, 2, std::chrono::seconds(30)},
      {"a 503 passes on to the next address", {busy(503, "30")}, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedClient fake;
    for (const HttpResult& answer : c.answers) fake.transport.queue(answer);
    EXPECT_FALSE(fake.client.login(kEmail, kPassword));
    EXPECT_EQ(posted_paths(fake.transport),
              std::vector(kSignInPaths.begin(), kSignInPaths.begin() + c.attempts));
    ASSERT_EQ(fake.reporter.sign_in_details.size(), 1u);
    const SignInFailure& failure = fake.reporter.sign_in_details[0];
    // Only the 503 row reaches all five addresses, so the count tells the two statuses apart. A
    // new row with five attempts and another status would need a field of its own.
    EXPECT_EQ(failure.refused_with, c.attempts == 5 ? 503 : 429);
    EXPECT_EQ(failure.retry_after, c.retry_after);
    EXPECT_EQ(failure.out_of_time, std::nullopt);
  }
}

// Five addresses that each answer late, but within their own time-out, cannot make the
// sign-in as a whole take longer than its bound: the third is cut off by it.
TEST(SignInOverHttps, TheSignInAsAWholeEndsWithinItsBound) {
  FakeService service;
  // 15 s an address and 30 s in all become 1.5 s and 3 s; each answers after 1.2 s (12 s).
  service.otherwise(always(Answer{.status = 500, .delay = std::chrono::milliseconds(1200)}));
  RecordingReporter reporter;
  {
    // The inner block destroys the client before the service and the reporter are looked at.
    ClientSettings settings = https_client_settings(service);
    settings.time_scale = 0.1;
    HttpsClient https(service, std::move(settings), reporter);
    EXPECT_FALSE(https.client.login(kEmail, kPassword));
  }
  // The first two answers arrive after about 1.2 s and 2.4 s. The third request then has only 0.6
  // s of the 3 s left, less than its own 1.5 s, and is cut off; the last two addresses are not
  // tried.
  EXPECT_EQ(service.requests().size(), 3u);
  ASSERT_EQ(reporter.sign_in_details.size(), 1u);
  const SignInFailure& failure = reporter.sign_in_details[0];
  // Told in unscaled time: 30 s, although the test waited about 3 s.
  EXPECT_EQ(failure.out_of_time, std::chrono::seconds(30));
  // Two answers of 500 did arrive, but running out of time is the cause that counts.
  EXPECT_EQ(failure.refused_with, std::nullopt);
  EXPECT_THAT(failure.last_error, StartsWith("URL: " + service.base_url() + "/Login/, Error: "));
}

// The same rule over the wire: what libcurl makes of each way a host fails to answer.
TEST(SignInOverHttps, StopsAtAHostThatDoesNotAnswer) {
  // The local service, a port where nobody listens, or a server that takes connections and stays
  // quiet.
  enum class Host { fake, nothing_listening, silent };
  // Holds a token on purpose: a client that waited the 2 s would sign in and fail the row. The
  // answer queued behind it would do the same for a client that went on to the next address.
  const Answer slow{.body = R"({"Token":"tok-late"})", .delay = std::chrono::seconds(2)};
  const std::string first_error = "/login/application, Error: ";
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // of the addresses in order; the rest answer 404
    std::size_t attempts;
    std::string ended;  // the reported attempt, after "URL: {base}"
    std::optional<long> refused_with;
    // Last and with a default, so that only the rows using another host have to name it.
    Host host = Host::fake;
  };
  // The expected text ends at "Error: " where libcurl words the reason, so a change of its wording
  // does not break the rows.
  const std::vector<Case> cases = {
      {"an answer cut short is an answer", std::vector(5, Answer{.body = "{}", .truncated = true}),
       5, "/login/, Error: ", std::nullopt},
      {"a dropped connection", {Answer{.drop = true}}, 1, first_error, std::nullopt},
      // (On a fresh connection: libcurl sends again, once, into a kept-alive one that died.)
      {"404, then a dropped connection: no answer ended it",
       {Answer{.status = 404, .body = "{}", .close_after_answer = true}, Answer{.drop = true}},
       2,
       "/Login, Error: ",
       std::nullopt},
      {"an answer later than the time-out",
       {slow, ok(R"({"Token":"tok-2"})")},
       1,
       first_error,
       std::nullopt},
      {"nothing listening", {}, 1, first_error, std::nullopt, Host::nothing_listening},
      {"a server that never answers", {}, 1, first_error, std::nullopt, Host::silent},
      {"a redirect is not followed",
       {Answer{.status = 500}, Answer{.status = 404}, Answer{.status = 404}, Answer{.status = 404},
        Answer{.status = 302, .headers = {{"Location", "/login/application"}}}},
       5,
       "/login/, Status: 302",
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    // The service is scripted by path, so the order of the answers is turned into addresses
    // through the index. A row may hold five answers at most, or the index runs past the list.
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      service.script("POST", kSignInPaths[i], c.answers[i]);
    }
    SilentServer silent;
    std::string base_url = service.base_url();
    if (c.host == Host::silent) base_url = "https://127.0.0.1:" + std::to_string(silent.port());
    if (c.host == Host::nothing_listening) {
      // Lives only for this block and is there to supply a port number; once it is gone, a
      // connection to that port finds no listener.
      SilentServer gone;
      base_url = "https://127.0.0.1:" + std::to_string(gone.port());
    }
    RecordingReporter reporter;
    {
      // 15 s become 0.75 s: no answer here is meant to be slow but the late one.
      ClientSettings settings = https_client_settings(service);
      settings.time_scale = 0.05;
      // Replaces the address that the settings took from the service; for Host::fake it is the
      // same one.
      settings.base_url = base_url;
      HttpsClient https(service, std::move(settings), reporter);
      EXPECT_FALSE(https.client.login(kEmail, kPassword));
      EXPECT_EQ(https.client.session_token(), std::nullopt);
    }
    // With nothing listening there is no one to count the attempts, so that row relies on the
    // reported address alone.
    if (c.host == Host::fake) {
      EXPECT_EQ(service.requests().size(), c.attempts);
    } else if (c.host == Host::silent) {
      // This server gives no answers, so connections stand in for requests. The cast avoids
      // comparing signed with unsigned.
      EXPECT_EQ(silent.connections(), static_cast<int>(c.attempts));
    }
    ASSERT_EQ(reporter.sign_in_details.size(), 1u);
    const SignInFailure& failure = reporter.sign_in_details[0];
    EXPECT_THAT(failure.last_error, StartsWith("URL: " + base_url + c.ended));
    // Makes up for the open end of the line above: some reason must follow "Error: ".
    EXPECT_THAT(failure.last_error, Not(EndsWith(": ")));
    EXPECT_EQ(failure.refused_with, c.refused_with);
    EXPECT_EQ(failure.unreachable.empty(), c.refused_with.has_value());
  }
}

TEST_F(SignInOverHttpsTest, PostsTheJsonBodyAndHeadersInOrder) {
  service.script("POST", "/login/application", ok(R"({"Token":"tok-1"})"));
  // The password holds a quote, a backslash and a two-byte character: the first two must be
  // escaped in the JSON, the third must go out as plain UTF-8.
  ASSERT_TRUE(client.login("ann@example.test", "p\"w\\\xC3\xA9"));

  const RecordedRequest request = service.requests().at(0);
  // Pieced together because "\xC3\xA9" is not turned into bytes inside a raw string. Comparing the
  // whole text fixes the order of the members as well, and shows the password being sent under
  // both Password and Key.
  EXPECT_EQ(request.body, R"({"Email":"ann@example.test","Password":"p\"w\\)"
                          "\xC3\xA9"
                          R"(","Name":"KorvaniCLI","Key":"p\"w\\)"
                          "\xC3\xA9"
                          R"("})");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_THAT(request.header("User-Agent").value_or(""), StartsWith("korvani/"));
}

TEST(SignInRequests, EveryAddressGetsTheSameJsonAndHeadersWithinFifteenSeconds) {
  ScriptedClient fake;
  // Nothing is scripted, so each address answers 404 and the client is led through all five.
  EXPECT_FALSE(fake.client.login(kEmail, kPassword));
  const auto& requests = fake.transport.requests();
  ASSERT_EQ(requests.size(), 5u);
  for (const SentRequest& request : requests) {
    SCOPED_TRACE(request.url);
    EXPECT_EQ(request.body, R"({"Email":"ann@example.test","Password":"pw-Zq9!secret",)"
                            R"("Name":"KorvaniCLI","Key":"pw-Zq9!secret"})");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    // Equality also rules out any further header at this level; the User-Agent is checked in the
    // HTTPS test.
    EXPECT_EQ(request.headers,
              (Headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
    // Scripted answers come at once, so the bound on the whole sign-in does not shorten any of
    // these time-outs.
    EXPECT_EQ(request.timeout, std::chrono::seconds(15));
  }
}

TEST(SignInSession, KeepsTheWholeJsonAnswerAsProfileWithItsEmployeeId) {
  const std::string answer = R"({"Name":"Ann","SessionToken":"tok-1","EmployeeId":"E-7"})";
  ScriptedClient fake;
  fake.transport.script("POST", "/login/application", reply_ok(answer));
  ASSERT_TRUE(fake.client.login(kEmail, kPassword));
  // Compared as text, so the members must keep the order of the answer. Name, SessionToken,
  // EmployeeId is not alphabetical, and a profile that sorted its keys would fail.
  EXPECT_EQ(fake.client.user_info()->dump(), answer);
  // The id keeps its JSON type: this one is a string, others in these tests are numbers.
  EXPECT_EQ(fake.client.employee_id(), Json("E-7"));
}

TEST(SignInSession, ReplacesTheEmployeeIdOnlyForAJsonAnswer) {
  struct Case {
    const char* answer;
    std::optional<Json> employee_id;  // after signing in, from an id of 5 before
    Json profile;
  };
  // A JSON answer describes the user anew, so without an EmployeeId it clears the old 5. A text
  // token says nothing about the user, and the 5 stays.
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
    // Starts with an id but no token, as a session might before signing in again.
    ScriptedClient fake(KorvaniClient::Session{.employee_id = Json(5)});
    fake.transport.script("POST", "/login/application", reply_ok(c.answer));
    ASSERT_TRUE(fake.client.login(kEmail, kPassword));
    EXPECT_EQ(fake.client.employee_id(), c.employee_id);
    EXPECT_EQ(fake.client.user_info(), c.profile);
  }
}

TEST(SignInBounds, AnAnswerPastTheBoundIsAFailedAttempt) {
  FakeService service;
  // 2048 spaces and "{}" make 2050 bytes, past the bound of 1024. Read in full, the body would be
  // a valid object without a token and be reported as "Status: 200", so the Error form shows that
  // the bound was what stopped it.
  service.otherwise([](const RecordedRequest&) { return ok(std::string(2048, ' ') + "{}"); });
  RecordingReporter reporter;
  HttpsClient https(service, reporter, {}, {.max_body = 1024});
  EXPECT_FALSE(https.client.login(kEmail, kPassword));
  EXPECT_THAT(reporter.sign_in_failures, ElementsAre("URL: " + service.base_url() +
                                                     "/login/, Error: response larger than 1 KiB"));
  // The answer had begun when it was cut off, so the client goes on to the other addresses instead
  // of taking the host for silent.
  EXPECT_EQ(service.requests().size(), 5u);
}

TEST(SignInCertificates, FailsWithTheErrorFormAgainstAnUntrustedServer) {
  FakeService service(FakeService::Options{.cert = CertKind::self_signed});
  RecordingReporter reporter;
  HttpsClient https(service, reporter);
  EXPECT_FALSE(https.client.login(kEmail, kPassword));
  EXPECT_EQ(https.client.session_token(), std::nullopt);
  // A failed certificate check counts as no answer, so the sign-in stops at the first address. The
  // reason is the TLS library's own wording, and another library or release may phrase it
  // differently.
  EXPECT_THAT(reporter.sign_in_failures,
              ElementsAre("URL: " + service.base_url() +
                          "/login/application, Error: SSL certificate problem: "
                          "self-signed certificate"));
  // The handshake fails before a request can be sent, so the password does not reach the server.
  EXPECT_TRUE(service.requests().empty());
}

// get_employee_id

const std::string kToken = "tok+with/slash=";

TEST(EmployeeId, TakesTheIdFromTheSessionThenTheProfile) {
  ScriptedClient with_id(KorvaniClient::Session{
      .session_token = kToken, .user_info = Json{{"EmployeeId", 7}}, .employee_id = Json(42)});
  // The session's own id wins over the profile's: 42, not 7.
  EXPECT_EQ(with_id.client.get_employee_id(), Json(42));

  ScriptedClient unfilled_id(KorvaniClient::Session{.session_token = kToken,
                                                    .user_info = Json{{"EmployeeId", 7}},
                                                    .employee_id = Json(0)});  // not filled
  EXPECT_EQ(unfilled_id.client.get_employee_id(), Json(7));
  // An id found in the profile is also stored in the session, where it replaces the unfilled 0.
  EXPECT_EQ(unfilled_id.client.employee_id(), Json(7));
  EXPECT_TRUE(with_id.transport.requests().empty());
  EXPECT_TRUE(unfilled_id.transport.requests().empty());
}

TEST(EmployeeId, AsksTheOverviewWhenNeitherHoldsTheId) {
  // An empty string counts as unfilled just as 0 does, and the session has no id of its own, so
  // only the overview is left.
  ScriptedClient fake(
      KorvaniClient::Session{.session_token = kToken, .user_info = Json{{"EmployeeId", ""}}});
  fake.transport.script("GET", "/shifts/myoverview",
                        reply_ok(R"([{"EmployeeId":"E-3","x":1},{"EmployeeId":4}])"));
  // The first entry's id is taken; the 4 of the second is ignored.
  EXPECT_EQ(fake.client.get_employee_id(), Json("E-3"));
  EXPECT_EQ(fake.client.employee_id(), Json("E-3"));
  const auto& requests = fake.transport.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].url, kBase + "/shifts/myoverview");
  // The token goes into the header as it is: its "+", "/" and "=" must not be percent-encoded.
  EXPECT_EQ(requests[0].header("x-korvani-token"), kToken);
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].timeout, std::chrono::seconds(30));
}

TEST(EmployeeId, GivesNoIdWhenTheOverviewDoesNot) {
  // One client serves all rounds. An id wrongly taken from one answer would be stored and make the
  // later rounds fail too.
  ScriptedClient fake(KorvaniClient::Session{.session_token = kToken});
  // Covers a refusal, no answer, an empty array, an array of something other than objects, an
  // object where an array is due, broken JSON, and an entry without an id.
  for (const HttpResult& answer :
       {reply(404), no_response("Empty reply from server"), reply_ok("[]"), reply_ok("[1]"),
        reply_ok(R"({"EmployeeId":1})"), reply_ok("{"), reply_ok(R"([{"Name":"Ann"}])")}) {
    // The result holds either an answer or an error, so the trace shows the body of the one or the
    // reason of the other.
    SCOPED_TRACE(answer ? answer->body : answer.error().reason);
    fake.transport.script("GET", "/shifts/myoverview", answer);
    EXPECT_EQ(fake.client.get_employee_id(), std::nullopt);
  }
  EXPECT_TRUE(fake.reporter.chunk_failures.empty());
}

TEST(EmployeeId, AsksNoOverviewWithoutAToken) {
  ScriptedClient fake;
  // Without a token the overview could not be asked for, so the client gives up before sending
  // anything.
  EXPECT_EQ(fake.client.get_employee_id(), std::nullopt);
  EXPECT_TRUE(fake.transport.requests().empty());
}

}  // namespace
}  // namespace korvani
