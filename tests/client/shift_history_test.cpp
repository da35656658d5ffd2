#include "client/shift_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korvani_client.h"
#include "support/matchers.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"
#include "support/test_clients.h"

namespace korvani {
namespace {

using namespace std::chrono_literals;
using std::chrono::days;
using std::chrono::March;
using namespace test;

const std::string kToken = "tok+with/slash=";
const LocalDateTime kEnd = make_local(2024y / March / 15, 10h);

TEST(PastShiftDates, WalkBackFromTheEndInStepsOfSixtyDaysWithinThePeriod) {
  struct Case {
    const char* name;
    LocalDateTime start;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {"the same instant", kEnd, {"2024-03-15"}},
      {"an hour after the end", kEnd + 1h, {}},
      {"a day after the end", kEnd + days(1), {}},
      {"23 hours", kEnd - 23h, {"2024-03-15"}},
      {"59 days and 23 hours", kEnd - days(60) + 1h, {"2024-03-15"}},
      {"60 days: the next chunk falls on the start", kEnd - days(60), {"2024-03-15", "2024-01-15"}},
      // Times of day count: the start's day is the same, but not 60 whole days before.
      {"60 days less a minute", kEnd - days(60) + 1min, {"2024-03-15"}},
      {"119 days and 23 hours", kEnd - days(120) + 1h, {"2024-03-15", "2024-01-15"}},
      {"120 days", kEnd - days(120), {"2024-03-15", "2024-01-15", "2023-11-16"}},
      // Across 29 February, and a year of seven chunks, none before the start.
      {"365 days",
       kEnd - days(365),
       {"2024-03-15", "2024-01-15", "2023-11-16", "2023-09-17", "2023-07-19", "2023-05-20",
        "2023-03-21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(past_shift_dates(c.start, kEnd), c.dates);
  }
}

TEST(PastShiftDates, FollowTheCalendarDateOfTheEndWhateverItsTime) {
  const LocalDateTime just_before_midnight = make_local(2024y / March / 1, 23h, 59min);
  EXPECT_EQ(past_shift_dates(just_before_midnight - days(61), just_before_midnight),
            (std::vector<std::string>{"2024-03-01", "2024-01-01"}));
  const LocalDateTime midnight = make_local(2024y / March / 1);
  EXPECT_EQ(past_shift_dates(midnight - days(60), midnight),
            (std::vector<std::string>{"2024-03-01", "2024-01-01"}));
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

// Each bound of a retrieval fails only the call that passes it, with a description of its
// own, and the records of the other calls stay.
TEST(ShiftHistoryBounds, EachBoundFailsOnlyTheCallThatPassesIt) {
  struct Case {
    const char* name;
    RetrievalLimits limits;
    std::string last;   // the chunk of 2024-03-31
    std::string first;  // the chunk of 2024-01-31
    std::string failure;
    std::vector<std::string> kept;  // the ids of the records retrieved
  };
  const auto ids = [](std::string id, std::size_t padding = 0) {
    return R"([{"id":")" + id + R"("})" + std::string(padding, ' ') + "]";
  };
  const std::string values_30 = [] {
    std::string text = "[";
    for (int i = 0; i < 30; ++i) text += std::string(i ? "," : "") + R"({"x":1})";
    return text + "]";
  }();
  const Case cases[] = {
      {.name = "more values than one answer may hold",
       .limits = {.answer_values = 50},
       .last = values_30,  // 91 values
       .first = ids("b"),
       .failure = "2024-03-31: answer holds more than 50 values",
       .kept = {"b", "p"}},
      {.name = "more values than the report may keep",
       .limits = {.report_values = 10},
       .last = ids("a"),                        // 4 values
       .first = R"([{"id":"b","n":[1,2,3]}])",  // 9 values: one too many
       .failure = "2024-01-31: the answers of this report hold more than 10 values",
       .kept = {"a", "p"}},
      {.name = "more text than the report may keep",
       .limits = {.report_bytes = 1u << 20},
       .last = ids("a", 700'000),
       .first = ids("b", 700'000),
       .failure = "2024-01-31: the answers of this report pass 1 MiB",
       .kept = {"a", "p"}},
      // 400 KB of bytes that are not UTF-8 read as 1.2 MB of U+FFFD: counted as read.
      {.name = "text that repairs make larger than the report may keep",
       .limits = {.report_bytes = 1u << 20},
       .last = R"([{"id":"a","t":")" + std::string(400'000, '\xff') + "\"}]",
       .first = ids("b"),
       .failure = "2024-03-31: the answers of this report pass 1 MiB",
       .kept = {"b", "p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedClient fake(KorvaniClient::Session{.session_token = kToken}, c.limits);
    fake.transport.script("GET", "/actualshifts/past/2024-03-31", reply_ok(c.last));
    fake.transport.script("GET", "/actualshifts/past/2024-01-31", reply_ok(c.first));
    fake.transport.script("GET", "/shifts/period/2024-01-01/2024-03-31", reply_ok(ids("p")));
    const auto records = fake.client.get_employee_actual_shifts(make_local(2024y / 1 / 1),
                                                                make_local(2024y / 3 / 31));
    ASSERT_TRUE(records);
    std::vector<std::string> kept;
    for (const Json& record : records->records) kept.push_back(record.at("id"));
    EXPECT_EQ(kept, c.kept);
    ASSERT_EQ(fake.reporter.chunk_failures.size(), 1u);
    const auto& [date, why] = fake.reporter.chunk_failures.front();
    EXPECT_EQ(date + ": " + why, c.failure);
  }
}

}  // namespace
}  // namespace korvani
