/*
 * Drives CurlTransport over TLS against a FakeService. A test scripts the server's answers, makes
 * its calls and then compares both ends: the HttpResult the caller got and the requests the server
 * recorded. A result holds a response, whatever its status, or an error with a reason and the
 * flags timed_out and answered. The connection recorded with each request tells reuse from a new
 * connection.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/curl_transport.h"
#include "support/fake_service.h"
#include "support/matchers.h"
#include "util/version.h"

namespace korvani {
namespace {

using namespace test;

constexpr std::chrono::seconds kTimeout{10};

// Why no response came; "" when one did.
std::string failure_reason(const HttpResult& result) { return result ? "" : result.error().reason; }

class HttpTest : public ::testing::Test {
 protected:
  // The client must be given the fake server's own authority, or it refuses the server's
  // certificate.
  HttpSettings settings() const { return {.ca_file = service.ca_file()}; }
  std::string url(const std::string& path) const { return service.base_url() + path; }

  FakeService service;  // declared first: outlives every client
};

TEST_F(HttpTest, SendsOnlyTheCallersHeadersBesidesTheUsualOnes) {
  service.script("GET", "/a", Answer{.status = 404, .body = "not here"});
  CurlTransport http(settings());
  const HttpResult result = http.get(url("/a?x=1"), {{"X-One", "1"}}, kTimeout);

  ASSERT_TRUE(result) << result.error().reason;
  EXPECT_EQ(result->status, 404);
  EXPECT_EQ(result->body, "not here");
  const RecordedRequest request = service.requests().at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.query, "x=1");
  EXPECT_EQ(request.header("X-One"), "1");
  EXPECT_EQ(request.header("User-Agent"), "korvani/" + std::string(version()));
  // libcurl adds an Accept header of its own unless told otherwise, so its absence shows that the
  // transport holds it back.
  EXPECT_EQ(request.header("Accept"), std::nullopt);
  // The check runs from the other side here: any header outside the four listed fails, including
  // one that libcurl or the transport might add.
  for (const auto& [name, value] : request.headers) {
    EXPECT_THAT((std::vector<std::string>{"Host", "User-Agent", "Accept-Encoding", "X-One"}),
                ::testing::Contains(name));
  }
}

// Options set for a POST stay on a libcurl handle until they are changed. The GET that follows on
// the same transport must therefore show its own method, no body and no Content-Type, and the
// equal connection shows that the two calls did share it.
TEST_F(HttpTest, PostThenGetOnOneConnectionLeavesNothingOfThePostBehind) {
  service.script("POST", "/p", Answer{.body = "posted"});
  service.script("GET", "/g", Answer{.body = "got"});
  CurlTransport http(settings());
  const auto post =
      http.post(url("/p"), {{"Content-Type", "application/json"}}, R"({"a":1})", kTimeout);
  const auto get = http.get(url("/g"), {}, kTimeout);

  ASSERT_TRUE(post && get);
  EXPECT_EQ(post->body, "posted");
  EXPECT_EQ(get->body, "got");
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, R"({"a":1})");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].header("Expect"), std::nullopt);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_EQ(requests[1].header("Content-Type"), std::nullopt);
  EXPECT_EQ(requests[1].connection, requests[0].connection);
}

TEST_F(HttpTest, WithoutReuseEveryCallOpensItsOwnConnection) {
  HttpSettings no_reuse = settings();
  no_reuse.reuse_connections = false;
  CurlTransport http(no_reuse);
  // The answers do not matter here, so the results are dropped; only the two recorded connections
  // are compared.
  http.get(url("/1"), {}, kTimeout);
  http.get(url("/2"), {}, kTimeout);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].connection, requests[1].connection);
}

TEST_F(HttpTest, AcceptsCompressedAnswers) {
  // Over 5000 bytes, nearly all of them spaces, so compression has much to gain. The caller must
  // get the plain text whichever way it travelled.
  const std::string body = "[" + std::string(5000, ' ') + "\"compressible\"]";
  service.script("GET", "/big", Answer{.body = body});
  CurlTransport http(settings());
  const HttpResult result = http.get(url("/big"), {}, kTimeout);
  ASSERT_TRUE(result) << result.error().reason;
  EXPECT_EQ(result->body, body);
  EXPECT_THAT(service.requests().at(0).header("Accept-Encoding").value_or(""), HasSubstr("gzip"));
}

TEST_F(HttpTest, DoesNotFollowRedirects) {
  service.script("GET", "/old", Answer{.status = 302, .headers = {{"Location", "/new"}}});
  CurlTransport http(settings());
  const HttpResult result = http.get(url("/old"), {}, kTimeout);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 302);
  // The list of targets proves that /new was not asked for, which the status alone would not.
  EXPECT_EQ(service.targets(), std::vector<std::string>{"/old"});
}

TEST_F(HttpTest, RefusesABodyLargerThanTheLimit) {
  // 3 MiB against the limit of 1 MiB set below; the message names the limit, not the size of the
  // body.
  service.script("GET", "/huge", Answer{.body = std::string(3u << 20, 'x'), .content_type = "x/y"});
  HttpSettings limited = settings();
  limited.max_body = 1u << 20;
  CurlTransport http(limited);
  const HttpResult result = http.get(url("/huge"), {}, kTimeout);
  EXPECT_FALSE(result);
  EXPECT_EQ(failure_reason(result), "response larger than 1 MiB");
}

TEST_F(HttpTest, TimesOutAfterTheCallersTimeOut) {
  // The server waits 600 ms and the caller 100 ms, so the caller gives up first. The wording of
  // the reason can differ, hence the loose pattern below.
  service.script("GET", "/slow", Answer{.delay = std::chrono::milliseconds(600)});
  CurlTransport http(settings());
  const HttpResult result = http.get(url("/slow"), {}, std::chrono::milliseconds(100));
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().timed_out);
  EXPECT_THAT(failure_reason(result), ::testing::ContainsRegex("timed out|timeout"));
}

// The wait a busy service asks for comes with its answer, whatever the case of the header
// name; an earlier answer's does not stay.
TEST_F(HttpTest, KeepsTheRetryAfterHeaderOfTheAnswer) {
  service.script(
      "GET", "/busy",
      {Answer{.status = 429, .headers = {{"retry-after", " 120 "}}},
       Answer{.status = 503, .headers = {{"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}}},
       Answer{.status = 503}});
  CurlTransport http(settings());
  // One transport makes the three calls. The first value comes without its surrounding spaces, and
  // the third answer has no such header, so "" shows that the date from the second was cleared.
  for (const char* expected : {"120", "Sun, 06 Nov 1994 08:49:37 GMT", ""}) {
    const HttpResult result = http.get(url("/busy"), {}, kTimeout);
    ASSERT_TRUE(result) << result.error().reason;
    EXPECT_EQ(result->retry_after, expected);
  }
}

// Whether the server began an answer: a cut or oversized answer still shows it was there;
// a dropped connection or a time-out does not.
TEST_F(HttpTest, TellsWhetherTheServerBeganAnAnswer) {
  struct Case {
    const char* name;
    Answer answer;
    bool response;
    bool answered;
    bool timed_out = false;
  };
  // The body of 2048 bytes is over the bound of 1024 set below, and the delay of 1500 ms is over
  // the 500 ms each call gets. Neither yields a response, but only the oversized one had begun to
  // arrive.
  const Case cases[] = {
      {"a 404", Answer{.status = 404, .body = "not here"}, true, true},
      {"cut short", Answer{.body = "{}", .truncated = true}, false, true},
      {"past the size bound", Answer{.body = std::string(2048, 'x')}, false, true},
      {"dropped", Answer{.drop = true}, false, false},
      {"too late", Answer{.delay = std::chrono::milliseconds(1500)}, false, false, true},
  };
  HttpSettings quick = settings();
  quick.max_body = 1024;
  // A case that breaks its connection must not affect the next case.
  quick.reuse_connections = false;
  CurlTransport http(quick);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.script("GET", "/a", c.answer);
    const HttpResult result = http.get(url("/a"), {}, std::chrono::milliseconds(500));
    EXPECT_EQ(result.has_value(), c.response);
    EXPECT_EQ(server_answered(result), c.answered);
    EXPECT_EQ(!result && result.error().timed_out, c.timed_out);
  }
}

TEST_F(HttpTest, FailureTextsNeverHoldTheQueryOrHeaderValues) {
  service.script("GET", "/drop", Answer{.drop = true});
  CurlTransport http(settings());
  const std::string secret = "s3cr3t-T0ken";
  const HttpResult dropped =
      http.get(url("/drop?securitytoken=" + secret), {{"x-korvani-token", secret}}, kTimeout);
  // Relies on nothing listening on port 1, so the connection itself fails while the secret is part
  // of the URL.
  const HttpResult refused =
      http.get("https://127.0.0.1:1/x?securitytoken=" + secret, {}, kTimeout);
  for (const HttpResult& result : {dropped, refused}) {
    EXPECT_FALSE(result);
    EXPECT_FALSE(failure_reason(result).empty());
    EXPECT_THAT(failure_reason(result), Not(HasSubstr(secret)));
  }
}

TEST_F(HttpTest, RefusesHeaderValuesWithLineBreaksWithoutSending) {
  CurlTransport http(settings());
  // CR LF would end this header and start another one, X-Evil. The call fails before a request
  // goes out, and its reason leaves the value out.
  const HttpResult result = http.get(url("/x"), {{"x-korvani-token", "a\r\nX-Evil: 1"}}, kTimeout);
  EXPECT_FALSE(result);
  EXPECT_THAT(failure_reason(result), Not(HasSubstr("Evil")));
  EXPECT_TRUE(service.requests().empty());
}

// The server closes the connection after the first answer, so the second call has to connect again
// instead of failing on the old connection.
TEST_F(HttpTest, OpensANewConnectionWhenTheServerClosedTheOldOne) {
  service.script("GET", "/first", Answer{.body = "1", .close_after_answer = true});
  service.script("GET", "/second", Answer{.body = "2"});
  CurlTransport http(settings());
  const auto first = http.get(url("/first"), {}, kTimeout);
  const auto second = http.get(url("/second"), {}, kTimeout);
  ASSERT_TRUE(first) << first.error().reason;
  ASSERT_TRUE(second) << second.error().reason;
  EXPECT_EQ(second->body, "2");
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].connection, requests[1].connection);
}

TEST(HttpCertificates, RefusesServersItCannotVerifyBeforeSendingAnything) {
  for (const auto& [kind, reason] : kRefusedCertificates) {
    FakeService service(FakeService::Options{.cert = kind});
    CurlTransport http(HttpSettings{.ca_file = service.ca_file()});
    const HttpResult result = http.post(service.base_url() + "/login", {}, "secret", kTimeout);
    EXPECT_FALSE(result) << reason;
    EXPECT_THAT(failure_reason(result), HasSubstr(reason));
    // The body must not leave before the certificate has been checked, so the server may not have
    // recorded even the request.
    EXPECT_TRUE(service.requests().empty()) << reason;
  }
}

TEST(HttpCertificates, TrustsOnlyTheGivenAuthority) {
  FakeService service;
  FakeService other;
  // The client is given the other service's authority, so this server is refused although its
  // certificate verifies with its own file.
  CurlTransport http(HttpSettings{.ca_file = other.ca_file()});
  const HttpResult result = http.get(service.base_url() + "/", {}, kTimeout);
  EXPECT_FALSE(result);
  EXPECT_THAT(failure_reason(result), StartsWith("SSL certificate problem"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
