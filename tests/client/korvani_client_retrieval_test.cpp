// The client's walk through the shift history: the chunks and the period call, the token
// retry, what each failure comes to, and what the reporter hears.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/korvani_client.h"
#include "support/fake_service.h"
#include "support/hostile_answers.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"
#include "support/service_fixtures.h"
#include "support/shift_answers.h"
#include "support/test_clients.h"

namespace korvani {
namespace {

using namespace std::chrono_literals;
using std::chrono::days;
using std::chrono::March;
using namespace test;
using namespace test::message;

// The characters +, / and = change under percent-encoding, so the token in the retry's query can
// be told from the raw value in the headers.
const std::string kToken = "tok+with/slash=";
const std::string kBase(kScriptedBase);
// Ten in the morning rather than midnight, so that two starts on the same date can still lie a
// different number of whole days back.
const LocalDateTime kEnd = make_local(2024y / March / 15, 10h);

// Turns a JSON array literal into the list a retrieval returns. The parsed value is used
// unchecked, so the text must be a valid array.
std::vector<Json> records(std::string_view json) {
  return parse_json(json).value->get<std::vector<Json>>();
}

// Why the period call of `retrieval` delivered no list; "" when it did.
std::string period_failure(const ShiftRetrieval& retrieval) {
  // A period call that was answered with an empty list gives "" too: this tells whether the call
  // worked, not whether it found records.
  return retrieval.period_call ? "" : retrieval.period_call.error();
}

// A signed-in client over a scripted transport; every call answers an empty list unless
// scripted otherwise.
class ShiftHistoryTest : public ::testing::Test {
 protected:
  ShiftHistoryTest() {
    // An empty list is a valid answer, so a test scripts only the calls it is about.
    transport.otherwise([](const SentRequest&) { return reply_ok("[]"); });
  }
  // Runs after each test of this fixture, so a failure that the fixture's reporter heard is also
  // checked for the token, which must not appear in it.
  void TearDown() override {
    for (const auto& [date, why] : reporter.chunk_failures)
      EXPECT_THAT(why, Not(HasSubstr(kToken)));
  }

  // Keeps just the records. nullopt means that the client gave no retrieval at all, which is not
  // the same as an empty list.
  std::optional<std::vector<Json>> fetch(LocalDateTime start) {
    auto retrieval = client.get_employee_actual_shifts(start, kEnd);
    if (!retrieval) return std::nullopt;
    return std::move(retrieval->records);
  }

  // Must stay above the three references, which bind to its parts: members are initialised in the
  // order they are declared.
  ScriptedClient fake{KorvaniClient::Session{.session_token = kToken}};
  ScriptedTransport& transport = fake.transport;
  RecordingReporter& reporter = fake.reporter;
  KorvaniClient& client = fake.client;
};

TEST_F(ShiftHistoryTest, AsksForEveryChunkThenThePeriodAndCountsThem) {
  struct Case {
    const char* name;
    LocalDateTime start;
    std::vector<std::string> targets;
  };
  // The chunk dates step back 60 days from the end, and their number fits the whole days elapsed
  // divided by 60, plus one. 119 days and 23 hours give 119 / 60 + 1 = 2 chunks, although that
  // start falls on 2023-11-16 just like the one 120 days back, which gives 120 / 60 + 1 = 3. A
  // start after the end plans no chunk and leaves the period call alone.
  const std::vector<Case> cases = {
      {.name = "30 days and 5 hours",
       .start = kEnd - days(30) - 5h,
       .targets = {"/actualshifts/past/2024-03-15", "/shifts/period/2024-02-14/2024-03-15"}},
      {.name = "23 hours",
       .start = kEnd - 23h,
       .targets = {"/actualshifts/past/2024-03-15", "/shifts/period/2024-03-14/2024-03-15"}},
      {.name = "119 days and 23 hours",
       .start = kEnd - days(120) + 1h,
       .targets = {"/actualshifts/past/2024-03-15", "/actualshifts/past/2024-01-15",
                   "/shifts/period/2023-11-16/2024-03-15"}},
      {.name = "120 days",
       .start = kEnd - days(120),
       .targets = {"/actualshifts/past/2024-03-15", "/actualshifts/past/2024-01-15",
                   "/actualshifts/past/2023-11-16", "/shifts/period/2023-11-16/2024-03-15"}},
      {.name = "365 days",
       .start = kEnd - days(365),
       .targets = {"/actualshifts/past/2024-03-15", "/actualshifts/past/2024-01-15",
                   "/actualshifts/past/2023-11-16", "/actualshifts/past/2023-09-17",
                   "/actualshifts/past/2023-07-19", "/actualshifts/past/2023-05-20",
                   "/actualshifts/past/2023-03-21", "/shifts/period/2023-03-16/2024-03-15"}},
      {.name = "start an hour after the end",
       .start = kEnd + 1h,
       .targets = {"/shifts/period/2024-03-15/2024-03-15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The transport and the reporter live through all the rows, so what the last row left is
    // dropped first.
    transport.clear_requests();
    reporter.progress.clear();
    EXPECT_EQ(fetch(c.start), std::vector<Json>{});
    EXPECT_EQ(transport.targets(), c.targets);
    for (const SentRequest& request : transport.requests()) {
      EXPECT_EQ(request.method, "GET") << request.url;
      EXPECT_THAT(request.url, StartsWith(kBase + "/")) << request.url;
    }
    // Progress after every call, counted against every call planned.
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    // For two targets this builds (1, 2) and (2, 2): the total includes the period call and stays
    // the same throughout.
    for (std::size_t done = 1; done <= c.targets.size(); ++done) {
      progress.emplace_back(done, c.targets.size());
    }
    EXPECT_EQ(reporter.progress, progress);
  }
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

// 120 days plan three chunks and the period call, hence "started 4". The timeline also fixes the
// order inside a failed call: the failure is told before the done count, and the count moves on
// all the same.
TEST_F(ShiftHistoryTest, TellsTheStartWithTheCallsPlannedThenEachCallThenTheEnd) {
  // The requests go into the same timeline as what the reporter hears.
  transport.otherwise([this](const SentRequest& request) {
    // Recorded while the call is being made, so each sent entry lands among the reporter's events
    // where it happened.
    reporter.timeline.push_back("sent " + request.path());
    return request.path() == "/actualshifts/past/2024-01-15" ? reply(503) : reply_ok("[]");
  });
  ASSERT_TRUE(fetch(kEnd - days(120)));
  EXPECT_EQ(
      reporter.timeline,
      (std::vector<std::string>{"started 4", "sent /actualshifts/past/2024-03-15", "done 1/4",
                                "sent /actualshifts/past/2024-01-15", "failed 2024-01-15",
                                "done 2/4", "sent /actualshifts/past/2023-11-16", "done 3/4",
                                "sent /shifts/period/2023-11-16/2024-03-15", "done 4/4", "ended"}));
}

TEST_F(ShiftHistoryTest, SendsTheTokenHeadersOnEveryCallWithinThirtySeconds) {
  // 61 days give 61 / 60 + 1 = 2 chunks, and the period call makes three requests.
  fetch(kEnd - days(61));
  const auto& requests = transport.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const SentRequest& request : requests) {
    EXPECT_EQ(request.headers, (Headers{{"x-korvani-token", kToken},
                                        {"securitytoken", kToken},
                                        {"Accept", "application/json"}}))
        << request.url;
    EXPECT_EQ(request.header("x-korvani-token"), kToken) << request.url;
    EXPECT_EQ(request.header("securitytoken"), kToken) << request.url;
    EXPECT_EQ(request.header("Accept"), "application/json") << request.url;
    // A first attempt carries the token in its two headers only; the query is kept for the retry
    // after a 401.
    EXPECT_EQ(request.query(), "") << request.url;
    EXPECT_EQ(request.timeout, 30s) << request.url;
  }
}

// The record c0 comes from both a chunk and the period call and stays twice: the retrieval joins
// the lists in the order of the calls and drops no duplicates.
TEST_F(ShiftHistoryTest, KeepsChunkOrderThenThePeriodAsReceived) {
  transport.script("GET", "/actualshifts/past/2024-03-15",
                   reply_ok(R"([{"b":1,"a":2},{"id":"c0"}])"));
  transport.script("GET", "/actualshifts/past/2024-01-15", reply_ok(R"([{"id":"c1"}])"));
  transport.script("GET", "/shifts/period/2024-01-01/2024-03-15", reply_ok(R"([{"id":"c0"}])"));
  const auto result = fetch(make_local(2024y / 1 / 1));
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, records(R"([{"b":1,"a":2},{"id":"c0"},{"id":"c1"},{"id":"c0"}])"));
  // The dumped text pins the order of the members, b before a, as the service sent them.
  EXPECT_EQ(result->front().dump(), R"({"b":1,"a":2})");
}

TEST_F(ShiftHistoryTest, EachChunkOfOneRecordOnItsOwnDateGivesThemInChunkOrder) {
  transport.otherwise([](const SentRequest& request) { return one_record_a_chunk(request); });
  // 150 days give 150 / 60 + 1 = 3 chunks. Three dates in the result mean that the period call
  // adds no record under this script.
  const auto result = fetch(kEnd - days(150));
  ASSERT_TRUE(result);
  std::vector<std::string> dates;
  for (const Json& record : *result) dates.push_back(record.at("Date"));
  EXPECT_EQ(dates, (std::vector<std::string>{"2024-03-15", "2024-01-15", "2023-11-16"}));
}

// The retry swaps the headers for the encoded query instead of adding to them. It belongs to the
// same call: when it succeeds no failure is told, and the next call starts with the headers again.
TEST_F(ShiftHistoryTest, RetriesA401WithTheTokenInTheQueryOnly) {
  const std::string chunk = "/actualshifts/past/2024-03-15";
  transport.script("GET", chunk, {reply(401), reply_ok(R"([{"id":1}])")});
  EXPECT_EQ(fetch(kEnd - days(30)), records(R"([{"id":1}])"));

  const auto& requests = transport.requests();
  ASSERT_EQ(requests.size(), 3u);
  const SentRequest& retry = requests[1];
  EXPECT_EQ(retry.url, kBase + chunk + "?securitytoken=tok%2Bwith%2Fslash%3D");
  EXPECT_EQ(retry.path(), chunk);
  EXPECT_EQ(retry.query(), "securitytoken=tok%2Bwith%2Fslash%3D");
  EXPECT_EQ(retry.headers, Headers{});
  EXPECT_EQ(retry.header("x-korvani-token"), std::nullopt);
  EXPECT_EQ(retry.header("securitytoken"), std::nullopt);
  EXPECT_EQ(retry.header("Accept"), std::nullopt);
  EXPECT_EQ(retry.timeout, 30s);
  EXPECT_EQ(requests[2].header("x-korvani-token"), kToken);  // the period call has them again
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

// The period call is silent either way, but its failure is noted; where its records are
// needed it takes the chunks' retry.
TEST_F(ShiftHistoryTest, ThePeriodCallIsRetriedWithTheTokenInTheQueryOnlyWhereItIsNeeded) {
  const std::string period = "/shifts/period/2024-02-14/2024-03-15";
  // The same 401 has two outcomes. As a repeat, the period call ends there, with two requests in
  // all, no records and HTTP 401 kept in period_call. Where it is needed, it is sent again with
  // the token in the query, which makes three requests and delivers id 2.
  for (const PeriodCall call : {PeriodCall::as_a_repeat, PeriodCall::needed}) {
    const bool needed = call == PeriodCall::needed;
    SCOPED_TRACE(needed ? "needed" : "a repeat");
    transport.clear_requests();
    transport.script("GET", period, {reply(401), reply_ok(R"([{"id":2}])")});
    const auto retrieval = client.get_employee_actual_shifts(kEnd - days(30), kEnd, call);
    ASSERT_TRUE(retrieval);
    EXPECT_EQ(retrieval->records, needed ? records(R"([{"id":2}])") : records("[]"));
    EXPECT_EQ(period_failure(*retrieval), needed ? "" : "HTTP 401");
    const auto& requests = transport.requests();
    ASSERT_EQ(requests.size(), needed ? 3u : 2u);
    if (needed) {
      EXPECT_EQ(requests[2].url, kBase + period + "?securitytoken=tok%2Bwith%2Fslash%3D");
    }
    EXPECT_TRUE(reporter.chunk_failures.empty());
  }
}

TEST(ShiftHistory, SaysWhyEveryChunkThatDeliversNoRecordsFailed) {
  const std::string dropped = "Recv failure: Connection reset by peer";
  struct Case {
    const char* name;
    std::vector<HttpResult> answers;  // of the end date's chunk
    std::string failure;              // why the chunk of 2024-03-15 failed; "" for none
  };
  const HttpResult unauthorized = reply(401);
  // Only status 200 with a JSON list counts as delivered, so 204 and 302 fail by their status. The
  // words "after the token retry" are added to a status that follows a 401; an unusable body or a
  // lost connection after a 401 keeps its plain reason. The record of 10,001 members is one past
  // the limit that its message names.
  const std::vector<Case> cases = {
      {.name = "200 with a list", .answers = {reply_ok(R"([{"c":1}])")}, .failure = ""},
      {.name = "401, then 200 with a list",
       .answers = {unauthorized, reply_ok(R"([{"c":1}])")},
       .failure = ""},
      {.name = "500", .answers = {reply(500, "oops")}, .failure = "HTTP 500"},
      {.name = "503", .answers = {reply(503)}, .failure = "HTTP 503"},
      {.name = "404", .answers = {reply(404)}, .failure = "HTTP 404"},
      {.name = "a redirect", .answers = {reply(302)}, .failure = "HTTP 302"},
      {.name = "204", .answers = {reply(204)}, .failure = "HTTP 204"},
      {.name = "401 twice",
       .answers = {unauthorized, unauthorized},
       .failure = "HTTP 401 after the token retry"},
      {.name = "401, then 503",
       .answers = {unauthorized, reply(503)},
       .failure = "HTTP 503 after the token retry"},
      {.name = "200 with an object", .answers = {reply_ok(R"({"id":9})")}, .failure = kNotAList},
      {.name = "401, then 200 with an object",
       .answers = {unauthorized, reply_ok(R"({"id":9})")},
       .failure = kNotAList},
      {.name = "200 with invalid JSON",
       .answers = {reply_ok("[{")},
       .failure = std::string("answer is ") + kNotJson},
      {.name = "200 with a record of too many members",
       .answers = {reply_ok(wide_record(10'001))},
       .failure = "answer has an object of more than 10000 members"},
      {.name = "401, then 200 with invalid JSON",
       .answers = {unauthorized, reply_ok("<html>")},
       .failure = std::string("answer is ") + kNotJson},
      {.name = "no answer", .answers = {no_response(dropped)}, .failure = dropped},
      {.name = "401, then no answer",
       .answers = {unauthorized, no_response(dropped)},
       .failure = dropped},
      {.name = "an answer that failed once begun",
       .answers = {no_response("transfer closed", true)},
       .failure = "transfer closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client and reporter for each row, so the checks below see the failures of that row
    // alone.
    ScriptedClient fake(KorvaniClient::Session{.session_token = kToken});
    fake.transport.script("GET", "/actualshifts/past/2024-03-15", c.answers);
    // The period call answers in each row, so p in the result shows that a failed chunk does not
    // end the retrieval.
    fake.transport.script("GET", "/shifts/period/2024-02-14/2024-03-15", reply_ok(R"([{"p":1}])"));

    const auto result = fake.client.get_employee_actual_shifts(kEnd - days(30), kEnd);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->records,
              records(c.failure.empty() ? R"([{"c":1},{"p":1}])" : R"([{"p":1}])"));
    const RecordingReporter& reporter = fake.reporter;
    if (c.failure.empty()) {
      EXPECT_TRUE(reporter.chunk_failures.empty());
      EXPECT_TRUE(result->failed.empty());
      continue;
    }
    ASSERT_EQ(reporter.chunk_failures.size(), 1u);
    const auto& [date, why] = reporter.chunk_failures.front();
    EXPECT_EQ(date, "2024-03-15");
    EXPECT_EQ(why, c.failure);
    EXPECT_THAT(why, Not(HasSubstr(kToken)));
    // A failure reaches the caller in two ways, through the reporter while the calls run and in
    // the result afterwards, and both must carry the same text.
    ASSERT_EQ(result->failed.size(), 1u);
    EXPECT_EQ(result->failed[0].reason, c.failure);
  }
}

// One call without an answer costs its own chunk only. The newest chunk gives the default empty
// list, which leaves c2 and p.
TEST_F(ShiftHistoryTest, GoesOnAfterAChunkThatGetsNoAnswer) {
  transport.script("GET", "/actualshifts/past/2024-01-15", no_response("Empty reply from server"));
  transport.script("GET", "/actualshifts/past/2023-11-16", reply_ok(R"([{"id":"c2"}])"));
  transport.script("GET", "/shifts/period/2023-11-16/2024-03-15", reply_ok(R"([{"id":"p"}])"));
  EXPECT_EQ(fetch(kEnd - days(120)), records(R"([{"id":"c2"},{"id":"p"}])"));

  ASSERT_EQ(reporter.chunk_failures.size(), 1u);
  EXPECT_EQ(reporter.chunk_failures[0].first, "2024-01-15");
  EXPECT_EQ(reporter.chunk_failures[0].second, "Empty reply from server");
}

// The seven chunks of a year, newest first, as the dates of their calls.
const std::vector<std::string> kYearChunks = {"2024-03-15", "2024-01-15", "2023-11-16",
                                              "2023-09-17", "2023-07-19", "2023-05-20",
                                              "2023-03-21"};
// The start is 365 days before the end and falls on the 16th, not the 15th, because 29 February
// 2024 lies between.
const std::string kYearPeriod = "/shifts/period/2023-03-16/2024-03-15";

// A year's retrieval in which the chunks at `dates` answer in turn what `answers` gives for
// them, every other call an empty list.
struct YearCase {
  const char* name;
  std::map<std::string, std::vector<HttpResult>> answers;   // by chunk date
  std::vector<std::string> asked;                           // the chunks asked for, in order
  std::vector<std::pair<std::string, std::string>> failed;  // date, why
  std::string period_failure;                               // "" when it was asked and answered
};

// Runs one case with its own client and checks three views of it against each other: the requests
// that were sent, what the reporter heard and what the result lists.
void expect_year(const YearCase& c) {
  SCOPED_TRACE(c.name);
  ScriptedClient fake(KorvaniClient::Session{.session_token = kToken}, {}, 0.001);
  fake.transport.otherwise([](const SentRequest&) { return reply_ok("[]"); });
  for (const auto& [date, answers] : c.answers) {
    fake.transport.script("GET", "/actualshifts/past/" + date, answers);
  }
  const auto result = fake.client.get_employee_actual_shifts(kEnd - days(365), kEnd);
  ASSERT_TRUE(result);
  std::vector<std::string> asked;
  for (const SentRequest& request : fake.transport.requests()) {
    const std::string path = request.path();
    // A chunk asked again at once, after a 401 or a wait, counts once: its path leaves out the
    // query and so ends with the date added last. The period call has another prefix and is passed
    // over.
    if (path.starts_with("/actualshifts/past/") && (asked.empty() || !path.ends_with(asked.back())))
      asked.push_back(path.substr(std::string("/actualshifts/past/").size()));
  }
  EXPECT_EQ(asked, c.asked);
  // The period call is the last one when it is made at all, so the last request shows whether it
  // was.
  const bool period_asked = fake.transport.targets().back() == kYearPeriod;
  // A reason that starts with "not asked" marks a call given up before it was sent; one that was
  // sent and failed has another text.
  EXPECT_EQ(period_asked, !c.period_failure.starts_with("not asked"));
  EXPECT_EQ(period_failure(*result), c.period_failure);
  // Each chunk not asked for is a failed chunk like any other: told, with its days, and listed.
  EXPECT_EQ(fake.reporter.chunk_failures, c.failed);
  ASSERT_EQ(result->failed.size(), c.failed.size());
  for (std::size_t i = 0; i < c.failed.size(); ++i) {
    EXPECT_EQ(result->failed[i].date, c.failed[i].first);
    EXPECT_EQ(result->failed[i].reason, c.failed[i].second);
    EXPECT_EQ(result->failed[i].first_day, fake.reporter.first_days[i]);
  }
  // Seven chunks and the period call make 8. Calls that are not asked count as done, so the
  // progress ends full after an early stop too.
  EXPECT_EQ(fake.reporter.progress.back(), (std::pair<std::size_t, std::size_t>(8, 8)));
}

TEST(ShiftHistoryTimeOuts, TwoCallsInARowThatTimeOutEndTheCallsOfTheRetrieval) {
  const HttpResult late = timed_out();
  const std::string not_asked = kTwoTimeOuts;
  // The run of time-outs counts calls, not requests, and an answer or another kind of failure in
  // between ends it. In the first row two chunks time out, so the four older ones and the period
  // call are not asked. In the last row a 401 with a late retry is one time-out, the next chunk
  // makes it two, and only the period call is left to skip.
  const std::vector<YearCase> cases = {
      {.name = "the second and third chunks",
       .answers = {{"2024-01-15", {late}}, {"2023-11-16", {late}}},
       .asked = {"2024-03-15", "2024-01-15", "2023-11-16"},
       .failed = {{"2024-01-15", "Operation timed out"},
                  {"2023-11-16", "Operation timed out"},
                  {"2023-09-17", not_asked},
                  {"2023-07-19", not_asked},
                  {"2023-05-20", not_asked},
                  {"2023-03-21", not_asked}},
       .period_failure = not_asked},
      {.name = "a time-out, an answer, a time-out: not in a row",
       .answers = {{"2024-01-15", {late}}, {"2023-09-17", {late}}},
       .asked = kYearChunks,
       .failed = {{"2024-01-15", "Operation timed out"}, {"2023-09-17", "Operation timed out"}},
       .period_failure = ""},
      {.name = "a call that fails otherwise is not a time-out",
       .answers = {{"2024-01-15", {late}},
                   {"2023-11-16", {no_response("Empty reply")}},
                   {"2023-09-17", {late}}},
       .asked = kYearChunks,
       .failed = {{"2024-01-15", "Operation timed out"},
                  {"2023-11-16", "Empty reply"},
                  {"2023-09-17", "Operation timed out"}},
       .period_failure = ""},
      {.name = "the token retry that times out is the call timing out",
       .answers = {{"2023-05-20", {reply(401), late}}, {"2023-03-21", {late}}},
       .asked = kYearChunks,
       .failed = {{"2023-05-20", "Operation timed out"}, {"2023-03-21", "Operation timed out"}},
       .period_failure = not_asked},
  };
  for (const YearCase& c : cases) expect_year(c);
}

TEST(ShiftHistoryBusyService, AShortWaitIsSatOutOnceALongerOneOrARepeatEndsTheCalls) {
  const std::string busy_now = "not asked: the service is busy";
  const std::string long_wait = not_asked_wait(11);
  const std::string still_busy = kStillBusy;
  // The busy chunk and the calls after it get different texts: a 429 asking for 11 s fails its own
  // chunk with the status and the wait, while 2023-03-21 and the period call get
  // not_asked_wait(11). A wait of exactly 10 s is still sat out, and if the repeat delivers a list
  // the chunk leaves no trace among the failures. A first 503 that names no wait fails its own
  // call alone, where a 429 without one ends the rest.
  const std::vector<YearCase> cases = {
      {.name = "429 asking for 10 s, then a list",
       .answers = {{"2024-01-15", {busy(429, "10"), reply_ok("[]")}}},
       .asked = kYearChunks,
       .failed = {},
       .period_failure = ""},
      {.name = "503 asking for 2 s, then 503 again",
       .answers = {{"2024-01-15", {busy(503, "2"), busy(503, "2")}}},
       .asked = {"2024-03-15", "2024-01-15"},
       .failed = {{"2024-01-15", "HTTP 503 again after waiting 2 s"},
                  {"2023-11-16", still_busy},
                  {"2023-09-17", still_busy},
                  {"2023-07-19", still_busy},
                  {"2023-05-20", still_busy},
                  {"2023-03-21", still_busy}},
       .period_failure = still_busy},
      {.name = "429 asking for 11 s",
       .answers = {{"2023-05-20", {busy(429, "11")}}},
       .asked = {"2024-03-15", "2024-01-15", "2023-11-16", "2023-09-17", "2023-07-19",
                 "2023-05-20"},
       .failed = {{"2023-05-20", "HTTP 429, asking to wait 11 s"}, {"2023-03-21", long_wait}},
       .period_failure = long_wait},
      {.name = "429 without a wait",
       .answers = {{"2023-05-20", {busy(429, "")}}},
       .asked = {"2024-03-15", "2024-01-15", "2023-11-16", "2023-09-17", "2023-07-19",
                 "2023-05-20"},
       .failed = {{"2023-05-20", "HTTP 429"}, {"2023-03-21", busy_now}},
       .period_failure = busy_now},
      {.name = "503 without a wait fails its call alone",
       .answers = {{"2023-05-20", {busy(503, "")}}},
       .asked = kYearChunks,
       .failed = {{"2023-05-20", "HTTP 503"}},
       .period_failure = ""},
      {.name = "the last chunk's 429 spares the period call nothing",
       .answers = {{"2023-03-21", {busy(429, "")}}},
       .asked = kYearChunks,
       .failed = {{"2023-03-21", "HTTP 429"}},
       .period_failure = busy_now},
  };
  for (const YearCase& c : cases) expect_year(c);
}

// The retry after the wait asks exactly what the busy answer answered: the token in the
// query after a 401, and the period call too.
TEST_F(ShiftHistoryTest, TheCallRetriedAfterAWaitIsTheSameCall) {
  const std::string chunk = "/actualshifts/past/2024-03-15";
  const std::string period = "/shifts/period/2024-02-14/2024-03-15";
  ScriptedClient quick(KorvaniClient::Session{.session_token = kToken}, {}, 0.001);
  // Three answers for one chunk: the 401 moves the token into the query, the 429 asks for a short
  // wait, and the request after the wait keeps the query form instead of going back to the
  // headers.
  quick.transport.script("GET", chunk, {reply(401), busy(429, "1"), reply_ok(R"([{"c":1}])")});
  // A date centuries ahead is far past the 10 s limit, so the period call is sent once and its
  // failure is kept in period_call.
  quick.transport.script("GET", period, {busy(503, "Sun, 06 Nov 2350 08:49:37 GMT")});
  const auto retrieval = quick.client.get_employee_actual_shifts(kEnd - days(30), kEnd);
  ASSERT_TRUE(retrieval);
  EXPECT_EQ(retrieval->records, records(R"([{"c":1}])"));
  EXPECT_TRUE(retrieval->failed.empty());
  EXPECT_THAT(period_failure(*retrieval), StartsWith("HTTP 503, asking to wait "));
  const std::string query = "?securitytoken=tok%2Bwith%2Fslash%3D";
  EXPECT_EQ(quick.transport.targets(),
            (std::vector<std::string>{chunk, chunk + query, chunk + query, period}));  // no wait
  // Index 2 is the request sent after the wait.
  EXPECT_EQ(quick.transport.requests()[2].headers, Headers{});

  quick.transport.clear_requests();
  // The period call sits out a short wait as a chunk does, so it appears twice among the targets
  // and its list is kept.
  quick.transport.script("GET", period, {busy(503, "1"), reply_ok(R"([{"p":1}])")});
  quick.transport.script("GET", chunk, reply_ok("[]"));
  EXPECT_EQ(quick.client.get_employee_actual_shifts(kEnd - days(30), kEnd)->records,
            records(R"([{"p":1}])"));
  EXPECT_EQ(quick.transport.targets(), (std::vector<std::string>{chunk, period, period}));
}

TEST_F(ShiftHistoryTest, TheResultListsTheFailedChunksWithTheDaysTheyAnswerFor) {
  transport.script("GET", "/actualshifts/past/2024-03-15", reply_ok(R"([{"id":"c0"}])"));
  transport.script("GET", "/actualshifts/past/2024-01-15", reply(503));
  transport.script("GET", "/actualshifts/past/2023-11-16", reply(429));
  const auto result = client.get_employee_actual_shifts(kEnd - days(150), kEnd);
  ASSERT_TRUE(result);
  // Counts the planned chunks, failed ones included.
  EXPECT_EQ(result->chunks, 3u);
  EXPECT_TRUE(result->any_chunk_answered());
  ASSERT_EQ(result->failed.size(), 2u);
  EXPECT_EQ(result->failed[0].date, "2024-01-15");
  EXPECT_EQ(result->failed[0].reason, "HTTP 503");
  // A chunk answers for the days after the date of the next older chunk: the one of 2024-01-15
  // reaches back to 2023-11-17, since 2023-11-16 belongs to the other. The oldest chunk has none
  // behind it and reaches to the start, 150 days before the end.
  EXPECT_EQ(result->failed[0].first_day, "2023-11-17");
  EXPECT_EQ(result->failed[1].date, "2023-11-16");
  EXPECT_EQ(result->failed[1].reason, "HTTP 429");
  EXPECT_EQ(result->failed[1].first_day, "2023-10-17");  // the period's start
  // The reporter heard the same, as it happened.
  EXPECT_EQ(reporter.chunk_failures, (std::vector<std::pair<std::string, std::string>>{
                                         {"2024-01-15", "HTTP 503"}, {"2023-11-16", "HTTP 429"}}));
  EXPECT_EQ(reporter.first_days, (std::vector<std::string>{"2023-11-17", "2023-10-17"}));
}

TEST_F(ShiftHistoryTest, TellsEmptyListsFromNoAnswer) {
  struct Case {
    const char* name;
    HttpResult chunk;  // every chunk's answer; the period call answers []
    bool answered;
  };
  // The records are empty in all four rows, so any_chunk_answered is what separates a service with
  // nothing to tell from one that gave no usable list. An object counts as no answer although its
  // status is 200.
  const Case cases[] = {
      {.name = "empty lists", .chunk = reply_ok("[]"), .answered = true},
      {.name = "503", .chunk = reply(503), .answered = false},
      {.name = "an object", .chunk = reply_ok("{}"), .answered = false},
      {.name = "no answer", .chunk = no_response("Empty reply from server"), .answered = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the place of the fixture's default for this row. The period call still gives a list,
    // which must not count as an answered chunk.
    transport.otherwise([&c](const SentRequest& request) {
      return request.path().starts_with("/shifts/period/") ? reply_ok("[]") : c.chunk;
    });
    const auto result = client.get_employee_actual_shifts(kEnd - days(61), kEnd);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->records.empty());
    EXPECT_EQ(result->chunks, 2u);
    EXPECT_EQ(result->any_chunk_answered(), c.answered);
    EXPECT_EQ(result->failed.size(), c.answered ? 0u : 2u);
  }
}

TEST_F(ShiftHistoryTest, KeepsChunkRecordsWhenThePeriodCallFails) {
  const std::string period = "/shifts/period/2024-02-14/2024-03-15";
  transport.script("GET", "/actualshifts/past/2024-03-15", reply_ok(R"([{"id":"c0"}])"));
  // Four ways for the period call to fail: no response, an error status, JSON that is not a list
  // and text that is not JSON. Each costs the period's records only, and the reporter hears of no
  // failed chunk.
  for (const HttpResult& answer : {no_response("Empty reply from server"), reply(500),
                                   reply_ok(R"({"id":"p"})"), reply_ok("[")}) {
    transport.script("GET", period, answer);
    EXPECT_EQ(fetch(kEnd - days(30)), records(R"([{"id":"c0"}])"));
  }
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

// A missing token and an empty one are treated alike: no retrieval comes back, no request is sent
// and the reporter does not even hear a start.
TEST_F(ShiftHistoryTest, AsksNothingAndTellsNothingWithoutAToken) {
  for (std::optional<std::string> token :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    KorvaniClient signed_out(transport, {.base_url = kBase}, reporter, {.session_token = token});
    EXPECT_FALSE(signed_out.get_employee_actual_shifts(kEnd - days(30), kEnd).has_value());
  }
  EXPECT_TRUE(transport.requests().empty());
  EXPECT_TRUE(reporter.timeline.empty());
}

// Over the wire: the calls of a retrieval share the connection libcurl keeps alive.
class ShiftHistoryOverHttpsTest : public ::testing::Test {
 protected:
  ShiftHistoryOverHttpsTest() {
    // Gives a record for each chunk call and none for the period call, as the seven records of a
    // year show below.
    service.otherwise(one_record_per_chunk(R"("ActualShiftHours":2)"));
  }

  FakeService service;  // declared first: outlives the client
  RecordingReporter reporter;
  // Declared after the service and the reporter, so it is destroyed before them.
  HttpsClient https{service, reporter, {.session_token = kToken}};
  KorvaniClient& client = https.client;
};

TEST_F(ShiftHistoryOverHttpsTest, AYearArrivesOnOneConnection) {
  const auto result = client.get_employee_actual_shifts(kEnd - days(365), kEnd);
  ASSERT_TRUE(result);
  // 365 / 60 + 1 = 7 chunks with one record each; the period call makes the eighth request.
  EXPECT_EQ(result->records.size(), 7u);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 8u);
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.connection, requests[0].connection) << request.path;
    EXPECT_EQ(request.header("x-korvani-token"), kToken) << request.path;
  }
}

TEST_F(ShiftHistoryOverHttpsTest, OpensANewConnectionWhenTheServerClosedTheLastOne) {
  // The server closes the connection after the first chunk. The second chunk must then arrive on a
  // new one, and the period call must share that, so one closed connection does not end reuse for
  // the rest. None of this may show up as a failed chunk.
  service.script("GET", "/actualshifts/past/2024-03-15",
                 Answer{.body = R"([{"id":"c0"}])", .close_after_answer = true});
  service.script("GET", "/actualshifts/past/2024-01-15", Answer{.body = R"([{"id":"c1"}])"});
  service.script("GET", "/shifts/period/2024-01-13/2024-03-15", Answer{.body = "[]"});
  const auto result = client.get_employee_actual_shifts(kEnd - days(61), kEnd);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->records, records(R"([{"id":"c0"},{"id":"c1"}])"));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[1].connection, requests[0].connection);
  EXPECT_EQ(requests[2].connection, requests[1].connection);
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

// Over the wire: the wait is the answer's Retry-After header, and libcurl's time-out is told
// from other failures.
TEST(ShiftHistoryOverHttps, SitsOutTheWaitOfTheRetryAfterHeader) {
  FakeService service;
  service.otherwise(always(no_records()));
  // The first request gets the 429 and the repeat gets the record, so the one record in the result
  // can come only from the repeat.
  service.script("GET", "/actualshifts/past/2024-01-15",
                 {Answer{.status = 429, .headers = {{"Retry-After", "1"}}},
                  Answer{.body = one_record_on("2024-01-10", R"("ActualShiftHours":2)")}});
  RecordingReporter reporter;
  ClientSettings settings = https_client_settings(service);
  settings.time_scale = 0.2;  // the wait of 1 s becomes 200 ms
  HttpsClient https(service, std::move(settings), reporter, {.session_token = kToken});
  // The steady clock does not jump when the system time is set.
  const auto start = std::chrono::steady_clock::now();
  const auto result = https.client.get_employee_actual_shifts(kEnd - days(150), kEnd);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(result);
  EXPECT_EQ(result->records.size(), 1u);
  EXPECT_TRUE(result->failed.empty());
  // Only a lower bound is checked, as a loaded machine may take longer.
  EXPECT_GE(took, 200ms);  // the wait was sat out, not skipped
  // The busy chunk appears twice in a row and the older chunk and the period call still follow: a
  // wait sat out with success ends nothing.
  EXPECT_EQ(service.targets(), (std::vector<std::string>{
                                   "/actualshifts/past/2024-03-15", "/actualshifts/past/2024-01-15",
                                   "/actualshifts/past/2024-01-15", "/actualshifts/past/2023-11-16",
                                   "/shifts/period/2023-10-17/2024-03-15"}));
}

TEST(ShiftHistoryOverHttps, StopsAfterTwoCallsInARowTimeOut) {
  FakeService service;
  service.otherwise(always(no_records()));
  // 1500 ms is well past the scaled time-out of 600 ms set below, so both chunks fail by time and
  // not by their content.
  const Answer late{.body = "[]", .delay = 1500ms};
  service.script("GET", "/actualshifts/past/2024-01-15", late);
  service.script("GET", "/actualshifts/past/2023-11-16", late);
  RecordingReporter reporter;
  {
    // The enclosing braces destroy the client before the server's requests are counted.
    ClientSettings settings = https_client_settings(service);
    settings.time_scale = 0.02;  // 30 s become 600 ms
    HttpsClient https(service, std::move(settings), reporter, {.session_token = kToken});
    const auto result = https.client.get_employee_actual_shifts(kEnd - days(365), kEnd);
    ASSERT_TRUE(result);
    // Of seven chunks the newest answers, two time out and four are not asked.
    EXPECT_EQ(result->failed.size(), 6u);
    EXPECT_EQ(period_failure(*result), kTwoTimeOuts);
  }
  // The newest chunk and the two late ones; nothing was sent after them.
  EXPECT_EQ(service.requests().size(), 3u);
  ASSERT_EQ(reporter.chunk_failures.size(), 6u);
  // Index 1 is the second time-out, with the library's own wording; index 2 is the first chunk
  // that was not asked.
  EXPECT_THAT(reporter.chunk_failures[1].second, ::testing::ContainsRegex("timed out|timeout"));
  EXPECT_EQ(reporter.chunk_failures[2].second, kTwoTimeOuts);
}

}  // namespace
}  // namespace korvani
