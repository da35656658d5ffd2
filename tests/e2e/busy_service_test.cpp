// A slow or busy service, end to end: a 429 at sign-in ends it at once and says when to try
// again; a report stops asking after two calls in a row time out, or when the service asks
// for a long wait, and names the days it did not ask for; a short wait is sat out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/service_fixtures.h"
#include "util/json.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// 2025-09-01 to 2026-03-15: chunks at 2026-03-15, 2026-01-14, 2025-11-15 and 2025-09-16.
const std::vector<std::string> kRange = {"--from", "2025-09-01", "--to", "2026-03-15"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BusyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service);
    service.otherwise(always(no_records()));
    service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
      {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5}])"});
  }

  // `korvani report` of kRange as JSON, its time-outs and waits scaled by `scale`.
  ProgramResult report_json(const char* scale) {
    std::vector<std::string> args = {KORVANI_BINARY, "report", "--format", "json"};
    args.insert(args.end(), kRange.begin(), kRange.end());
    auto env = service_env(service);
    env["KORVANI_TEST_TIMEOUT_SCALE"] = scale;
    return run_korvani({.args = args, .env = env});
  }

  FakeService service;
};

TEST_F(BusyServiceTest, A429AtSignInEndsItAtOnceAndSaysWhenToTryAgain) {
  answer_sign_in(service, Answer{.status = 429, .headers = {{"Retry-After", "120"}}});
  const ProgramResult report = run_korvani(
      {.args = {KORVANI_BINARY, "report", "--period", "last-30"}, .env = service_env(service)});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(report.err, sign_in_refused(429) + asks_to_wait(120) + "\n");
  EXPECT_EQ(service.targets(), std::vector<std::string>{"/login/application"});

  service.clear_requests();
  const ProgramResult menu = run_korvani({.env = service_env(service)});
  EXPECT_EQ(menu.status, 1);
  EXPECT_THAT(lines_of(menu.out), Contains(kTurnedAway + asks_to_wait(120)));
  EXPECT_EQ(service.targets(), std::vector<std::string>{"/login/application"});
}

TEST_F(BusyServiceTest, TheChunksLeftAfterTwoTimeOutsInARowAreAGap) {
  const Answer late{.body = "[]", .delay = std::chrono::seconds(2)};
  service.script("GET", "/actualshifts/past/2026-01-14", late);
  service.script("GET", "/actualshifts/past/2025-11-15", late);
  const ProgramResult result = report_json("0.02");  // 30 s a call become 0.6 s
  EXPECT_EQ(result.status, 4);
  const auto json = parse_json(result.out).value;
  ASSERT_TRUE(json.has_value()) << result.out;
  EXPECT_EQ(json->at("complete"), false);
  EXPECT_EQ(json->at("days_worked"), 1);
  const Json& failed = json->at("failed");
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[2], (Json{{"date", "2025-09-16"},
                             {"reason", kTwoTimeOuts},
                             {"from", "2025-09-01"},
                             {"to", "2025-09-16"}}));
  const auto lines = lines_of(result.err);
  ASSERT_EQ(lines.size(), 3u) << result.err;
  EXPECT_THAT(lines[0], StartsWith(failed_chunk("2026-01-14")));
  EXPECT_THAT(lines[1], StartsWith(failed_chunk("2025-11-15")));
  EXPECT_EQ(lines[2], failed_chunk("2025-09-16", kTwoTimeOuts, "2025-09-01 to 2025-09-16"));
  // Neither the last chunk nor the period call was asked for.
  EXPECT_EQ(service.targets().size(), 4u);
}

TEST_F(BusyServiceTest, ALongWaitEndsTheCallsAndAShortOneIsSatOut) {
  // 60 s is past the longest wait: the chunk fails, and the calls after it are not made.
  service.script("GET", "/actualshifts/past/2026-01-14",
                 Answer{.status = 503, .headers = {{"Retry-After", "60"}}});
  ProgramResult result = report_json("0.02");
  EXPECT_EQ(result.status, 4);
  EXPECT_THAT(lines_of(result.err),
              ElementsAre(failed_chunk("2026-01-14", "HTTP 503, asking to wait 60 s",
                                       "2025-11-16 to 2026-01-14"),
                          failed_chunks(2, "2025-11-15") + not_asked_wait(60) +
                              " (2025-09-01 to 2025-11-15 may be missing)"));
  EXPECT_EQ(service.targets().size(), 3u);

  // 1 s is sat out (20 ms here), then the same call answers.
  service.clear_requests();
  service.script("GET", "/actualshifts/past/2026-01-14",
                 {Answer{.status = 429, .headers = {{"Retry-After", "1"}}}, no_records()});
  result = report_json("0.02");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(service.targets().size(), 7u);  // the sign-in, five calls and the one retry
}

}  // namespace
}  // namespace korvani
