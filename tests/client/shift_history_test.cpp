#include "client/shift_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korvani_client.h"
#include "support/fake_service.h"
#include "support/hostile_run.h"
#include "support/matchers.h"
#include "support/recording_reporter.h"

namespace korvani {
namespace {

using namespace std::chrono_literals;
using std::chrono::days;
using std::chrono::March;
using namespace test;

const std::string kToken = "tok+with/slash=";
const LocalDateTime kEnd = make_local(2024y / March / 15, 10h);

Answer ok(std::string body) { return Answer{.body = std::move(body)}; }

std::vector<Json> records(std::string_view json) {
  return parse_json(json).value->get<std::vector<Json>>();
}

// A signed-in client (the session given directly) against a fresh fake service.
class ShiftHistoryTest : public ::testing::Test {
 protected:
  ShiftHistoryTest() {
    service.otherwise([](const RecordedRequest&) { return ok("[]"); });
  }
  void TearDown() override {
    for (const auto& [date, why] : reporter.chunk_failures)
      EXPECT_THAT(why, Not(HasSubstr(kToken)));
  }

  ClientSettings settings() const { return {service.base_url(), {.ca_file = service.ca_file()}}; }

  std::optional<std::vector<Json>> fetch(LocalDateTime start) {
    auto retrieval = client.get_employee_actual_shifts(start, kEnd);
    if (!retrieval) return std::nullopt;
    return std::move(retrieval->records);
  }

  FakeService service;  // declared first: outlives the client
  RecordingReporter reporter;
  KorvaniClient client{settings(), reporter, {.session_token = kToken}};
};

TEST_F(ShiftHistoryTest, AsksForEveryChunkThenThePeriodAndCountsThem) {
  struct Case {
    const char* name;
    LocalDateTime start;
    std::vector<std::string> targets;
  };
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
    service.clear_requests();
    reporter.progress.clear();
    EXPECT_EQ(fetch(c.start), std::vector<Json>{});
    EXPECT_EQ(service.targets(), c.targets);
    // Progress after every call, counted against every call planned.
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    for (std::size_t done = 1; done <= c.targets.size(); ++done) {
      progress.emplace_back(done, c.targets.size());
    }
    EXPECT_EQ(reporter.progress, progress);
  }
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

TEST_F(ShiftHistoryTest, SendsTheTokenHeadersOnEveryCall) {
  fetch(kEnd - days(61));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.header("x-korvani-token"), kToken) << request.path;
    EXPECT_EQ(request.header("securitytoken"), kToken) << request.path;
    EXPECT_EQ(request.header("Accept"), "application/json") << request.path;
    EXPECT_EQ(request.query, "") << request.path;
  }
}

TEST_F(ShiftHistoryTest, KeepsChunkOrderThenThePeriodAsReceived) {
  service.script("GET", "/actualshifts/past/2024-03-15", ok(R"([{"b":1,"a":2},{"id":"c0"}])"));
  service.script("GET", "/actualshifts/past/2024-01-15", ok(R"([{"id":"c1"}])"));
  service.script("GET", "/shifts/period/2024-01-01/2024-03-15", ok(R"([{"id":"c0"}])"));
  const auto result = fetch(make_local(2024y / 1 / 1));
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, records(R"([{"b":1,"a":2},{"id":"c0"},{"id":"c1"},{"id":"c0"}])"));
  EXPECT_EQ(result->front().dump(), R"({"b":1,"a":2})");
}

TEST_F(ShiftHistoryTest, RetriesA401WithTheTokenInTheQueryOnly) {
  const std::string chunk = "/actualshifts/past/2024-03-15";
  service.script("GET", chunk, {Answer{.status = 401}, ok(R"([{"id":1}])")});
  EXPECT_EQ(fetch(kEnd - days(30)), records(R"([{"id":1}])"));

  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  const RecordedRequest& retry = requests[1];
  EXPECT_EQ(retry.path, chunk);
  EXPECT_EQ(retry.query, "securitytoken=tok%2Bwith%2Fslash%3D");
  EXPECT_EQ(retry.header("x-korvani-token"), std::nullopt);
  EXPECT_EQ(retry.header("securitytoken"), std::nullopt);
  EXPECT_EQ(retry.header("Accept"), std::nullopt);
  EXPECT_EQ(requests[2].header("x-korvani-token"), kToken);  // the period call has them again
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

TEST(ShiftHistory, SaysWhyEveryChunkThatDeliversNoRecordsFailed) {
  constexpr const char* kTransport = "(transport)";  // curl's own words, whatever they are
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // of the end date's chunk
    std::string failure;          // why the chunk of 2024-03-15 failed; "" for none
  };
  const Answer unauthorized{.status = 401};
  const std::vector<Case> cases = {
      {.name = "200 with a list", .answers = {ok(R"([{"c":1}])")}, .failure = ""},
      {.name = "401, then 200 with a list",
       .answers = {unauthorized, ok(R"([{"c":1}])")},
       .failure = ""},
      {.name = "429", .answers = {Answer{.status = 429}}, .failure = "HTTP 429"},
      {.name = "500", .answers = {Answer{.status = 500, .body = "oops"}}, .failure = "HTTP 500"},
      {.name = "503", .answers = {Answer{.status = 503}}, .failure = "HTTP 503"},
      {.name = "404", .answers = {Answer{.status = 404}}, .failure = "HTTP 404"},
      {.name = "a redirect",
       .answers = {Answer{.status = 302, .headers = {{"Location", "/elsewhere"}}}},
       .failure = "HTTP 302"},
      {.name = "204", .answers = {Answer{.status = 204}}, .failure = "HTTP 204"},
      {.name = "401 twice",
       .answers = {unauthorized, unauthorized},
       .failure = "HTTP 401 after the token retry"},
      {.name = "401, then 503",
       .answers = {unauthorized, Answer{.status = 503}},
       .failure = "HTTP 503 after the token retry"},
      {.name = "200 with an object",
       .answers = {ok(R"({"id":9})")},
       .failure = "answer is not a list"},
      {.name = "401, then 200 with an object",
       .answers = {unauthorized, ok(R"({"id":9})")},
       .failure = "answer is not a list"},
      {.name = "200 with invalid JSON",
       .answers = {ok("[{")},
       .failure = "answer is not valid JSON"},
      {.name = "200 with a record of too many members",
       .answers = {ok(wide_record(10'001))},
       .failure = "answer has an object of more than 10000 members"},
      {.name = "401, then 200 with invalid JSON",
       .answers = {unauthorized, ok("<html>")},
       .failure = "answer is not valid JSON"},
      {.name = "a dropped connection", .answers = {Answer{.drop = true}}, .failure = kTransport},
      {.name = "401, then a dropped connection",
       .answers = {unauthorized, Answer{.drop = true}},
       .failure = kTransport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    service.script("GET", "/actualshifts/past/2024-03-15", c.answers);
    service.script("GET", "/shifts/period/2024-02-14/2024-03-15", ok(R"([{"p":1}])"));
    RecordingReporter reporter;
    KorvaniClient client({service.base_url(), {.ca_file = service.ca_file()}}, reporter,
                         {.session_token = kToken});

    const auto result = client.get_employee_actual_shifts(kEnd - days(30), kEnd);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->records,
              records(c.failure.empty() ? R"([{"c":1},{"p":1}])" : R"([{"p":1}])"));
    if (c.failure.empty()) {
      EXPECT_TRUE(reporter.chunk_failures.empty());
      continue;
    }
    ASSERT_EQ(reporter.chunk_failures.size(), 1u);
    const auto& [date, why] = reporter.chunk_failures.front();
    EXPECT_EQ(date, "2024-03-15");
    if (c.failure == kTransport) {
      EXPECT_FALSE(why.empty());
    } else {
      EXPECT_EQ(why, c.failure);
    }
    EXPECT_THAT(why, Not(HasSubstr(kToken)));
  }
}

TEST_F(ShiftHistoryTest, GoesOnAfterAChunkWhoseConnectionDrops) {
  service.script("GET", "/actualshifts/past/2024-01-15", Answer{.drop = true});
  service.script("GET", "/actualshifts/past/2023-11-16", ok(R"([{"id":"c2"}])"));
  service.script("GET", "/shifts/period/2023-11-16/2024-03-15", ok(R"([{"id":"p"}])"));
  EXPECT_EQ(fetch(kEnd - days(120)), records(R"([{"id":"c2"},{"id":"p"}])"));

  ASSERT_EQ(reporter.chunk_failures.size(), 1u);
  EXPECT_EQ(reporter.chunk_failures[0].first, "2024-01-15");
  EXPECT_FALSE(reporter.chunk_failures[0].second.empty());
}

TEST(ShiftHistory, AChunkAnswersForTheDaysUpToTheNextChunkWithinThePeriod) {
  struct Case {
    LocalDateTime start;
    std::vector<std::string> first_days;  // of the chunks at 2024-03-15, 2024-01-15, ...
  };
  const Case cases[] = {
      // Chunk dates 2024-03-15, 2024-01-15, 2023-11-16: each meets the next one.
      {.start = kEnd - days(150), .first_days = {"2024-01-16", "2023-11-17", "2023-10-17"}},
      {.start = kEnd - days(179), .first_days = {"2024-01-16", "2023-11-17", "2023-09-18"}},
      // A fourth chunk of one day, 2023-09-17, the period's start.
      {.start = kEnd - days(180),
       .first_days = {"2024-01-16", "2023-11-17", "2023-09-18", "2023-09-17"}},
      // One chunk that reaches further back than the period.
      {.start = kEnd - days(30), .first_days = {"2024-02-14"}},
      {.start = kEnd - 2h, .first_days = {"2024-03-15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(date_text(c.start));
    std::vector<std::string> first_days;
    for (std::size_t i = 0; i < past_shift_dates(c.start, kEnd).size(); ++i) {
      first_days.push_back(chunk_first_day(i, c.start, kEnd));
    }
    EXPECT_EQ(first_days, c.first_days);
  }
}

TEST_F(ShiftHistoryTest, TheResultListsTheFailedChunksWithTheDaysTheyAnswerFor) {
  service.script("GET", "/actualshifts/past/2024-03-15", ok(R"([{"id":"c0"}])"));
  service.script("GET", "/actualshifts/past/2024-01-15", Answer{.status = 503});
  service.script("GET", "/actualshifts/past/2023-11-16", Answer{.status = 429});
  const auto result = client.get_employee_actual_shifts(kEnd - days(150), kEnd);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->chunks, 3u);
  EXPECT_TRUE(result->any_chunk_answered());
  ASSERT_EQ(result->failed.size(), 2u);
  EXPECT_EQ(result->failed[0].date, "2024-01-15");
  EXPECT_EQ(result->failed[0].reason, "HTTP 503");
  EXPECT_EQ(result->failed[0].first_day, "2023-11-17");
  EXPECT_EQ(result->failed[1].date, "2023-11-16");
  EXPECT_EQ(result->failed[1].first_day, "2023-10-17");  // the period's start
  // The reporter heard the same, as it happened.
  EXPECT_EQ(reporter.chunk_failures, (std::vector<std::pair<std::string, std::string>>{
                                         {"2024-01-15", "HTTP 503"}, {"2023-11-16", "HTTP 429"}}));
  EXPECT_EQ(reporter.first_days, (std::vector<std::string>{"2023-11-17", "2023-10-17"}));
}

TEST_F(ShiftHistoryTest, TellsEmptyListsFromNoAnswer) {
  struct Case {
    const char* name;
    Answer chunk;  // every chunk's answer; the period call answers []
    bool answered;
  };
  const Case cases[] = {
      {.name = "empty lists", .chunk = ok("[]"), .answered = true},
      {.name = "503", .chunk = Answer{.status = 503}, .answered = false},
      {.name = "an object", .chunk = ok("{}"), .answered = false},
      {.name = "dropped", .chunk = Answer{.drop = true}, .answered = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.otherwise([&c](const RecordedRequest& request) {
      return request.path.starts_with("/shifts/period/") ? ok("[]") : c.chunk;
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
  service.script("GET", "/actualshifts/past/2024-03-15", ok(R"([{"id":"c0"}])"));
  for (Answer answer :
       {Answer{.drop = true}, Answer{.status = 500}, ok(R"({"id":"p"})"), ok("[")}) {
    service.script("GET", period, answer);
    EXPECT_EQ(fetch(kEnd - days(30)), records(R"([{"id":"c0"}])"));
  }
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

TEST_F(ShiftHistoryTest, AsksNothingWithoutAToken) {
  for (std::optional<std::string> token :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    KorvaniClient signed_out(settings(), reporter, {.session_token = token});
    EXPECT_FALSE(signed_out.get_employee_actual_shifts(kEnd - days(30), kEnd).has_value());
  }
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ShiftHistoryTest, AYearArrivesOnOneConnection) {
  fetch(kEnd - days(365));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 8u);
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.connection, requests[0].connection) << request.path;
  }
}

TEST_F(ShiftHistoryTest, OpensANewConnectionWhenTheServerClosedTheLastOne) {
  service.script("GET", "/actualshifts/past/2024-03-15",
                 Answer{.body = R"([{"id":"c0"}])", .close_after_answer = true});
  service.script("GET", "/actualshifts/past/2024-01-15", ok(R"([{"id":"c1"}])"));
  EXPECT_EQ(fetch(kEnd - days(61)), records(R"([{"id":"c0"},{"id":"c1"}])"));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[1].connection, requests[0].connection);
  EXPECT_EQ(requests[2].connection, requests[1].connection);
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

// get_employee_id

TEST_F(ShiftHistoryTest, TakesTheEmployeeIdFromTheSessionThenTheProfile) {
  KorvaniClient with_id(
      settings(), reporter,
      {.session_token = kToken, .user_info = Json{{"EmployeeId", 7}}, .employee_id = Json(42)});
  EXPECT_EQ(with_id.get_employee_id(), Json(42));

  KorvaniClient unfilled_id(settings(), reporter,
                            {.session_token = kToken,
                             .user_info = Json{{"EmployeeId", 7}},
                             .employee_id = Json(0)});  // not filled
  EXPECT_EQ(unfilled_id.get_employee_id(), Json(7));
  EXPECT_EQ(unfilled_id.employee_id(), Json(7));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ShiftHistoryTest, AsksTheOverviewWhenNeitherHoldsTheId) {
  KorvaniClient client(settings(), reporter,
                       {.session_token = kToken, .user_info = Json{{"EmployeeId", ""}}});
  service.script("GET", "/shifts/myoverview",
                 ok(R"([{"EmployeeId":"E-3","x":1},{"EmployeeId":4}])"));
  EXPECT_EQ(client.get_employee_id(), Json("E-3"));
  EXPECT_EQ(client.employee_id(), Json("E-3"));
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("x-korvani-token"), kToken);
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
}

TEST_F(ShiftHistoryTest, GivesNoEmployeeIdWhenTheOverviewDoesNot) {
  for (Answer answer : {Answer{.status = 404}, Answer{.drop = true}, ok("[]"), ok("[1]"),
                        ok(R"({"EmployeeId":1})"), ok("{"), ok(R"([{"Name":"Ann"}])")}) {
    SCOPED_TRACE(answer.body);
    service.script("GET", "/shifts/myoverview", answer);
    EXPECT_EQ(client.get_employee_id(), std::nullopt);
  }
  EXPECT_TRUE(reporter.chunk_failures.empty());
}

TEST_F(ShiftHistoryTest, AsksNoOverviewWithoutAToken) {
  KorvaniClient signed_out(settings(), reporter);
  EXPECT_EQ(signed_out.get_employee_id(), std::nullopt);
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
