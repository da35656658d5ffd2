// A hostile service during a report, end to end: chunks that answer too much, too little, too
// late, not JSON or from elsewhere, traps in descriptions, and each bound the program keeps.
// The records that did arrive are always counted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "client/korvani_client.h"
#include "support/end_to_end.h"
#include "support/hostile_run.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/recording_reporter.h"
#include "support/service_fixtures.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;

constexpr std::size_t kBound = 8u << 20;  // the program's limit on one answer

Answer oversized() {
  // Not a type the service compresses: the bound must hold for the bytes as they come.
  return Answer{.body = std::string(kBound + 1, 'x'), .content_type = "application/octet-stream"};
}

// A year's report ("Last 365 days": seven chunks, then the period call). Every chunk holds
// one day of two hours on its own date, except the second, which answers `hostile`.
class YearWithOneHostileChunk {
 public:
  YearWithOneHostileChunk(FakeService& service, Answer hostile) : hostile_(std::move(hostile)) {
    service.otherwise([this](const RecordedRequest& request) { return answer(request); });
  }

  std::string hostile_date() const {
    std::lock_guard lock(mutex_);
    return dates_.size() > 1 ? dates_[1] : "";
  }

 private:
  Answer answer(const RecordedRequest& request) {
    if (request.path.starts_with("/shifts/period/")) return no_records();
    const auto chunk = chunk_date(request);
    if (!chunk) return Answer{.status = 404};
    const std::string& date = *chunk;
    {
      std::lock_guard lock(mutex_);
      if (std::find(dates_.begin(), dates_.end(), date) == dates_.end()) dates_.push_back(date);
      if (dates_.size() > 1 && dates_[1] == date) return hostile_;
    }
    return Answer{.body = one_record_on(date, R"("ActualShiftHours":2)")};
  }

  Answer hostile_;
  mutable std::mutex mutex_;
  std::vector<std::string> dates_;
};

TEST(HostileReport, EveryChunkThatArrivedIsCountedWhateverTheOthersDo) {
  FakeService other;
  struct Case {
    const char* name;
    Answer hostile;
    std::string failure;  // the chunk's failure line after "<date>: ", or "" for none
    int days;             // days counted in the table
    // Time-outs short enough to wait for, long enough for the other calls to get through
    // on a busy machine: 3 s a call.
    bool shorter_timeouts = false;
  };
  const std::string record_start = R"([{"Date":"2001-01-01","ActualShiftHours":2,)";
  const Case cases[] = {
      // The one end-to-end answer past the size bound; the others are in-process.
      {.name = "larger than the bound",
       .hostile = oversized(),
       .failure = "response larger than 8 MiB",
       .days = 6},
      {.name = "cut short",
       .hostile = {.body = "[]", .truncated = true},
       .failure = "transfer closed",
       .days = 6},
      {.name = "too late",
       .hostile = {.body = "[]", .delay = std::chrono::seconds(6)},
       .failure = "Operation timed out",
       .days = 6,
       .shorter_timeouts = true},
      {.name = "nested thousands deep",
       .hostile = {.body = nested(100000)},
       .failure = "answer is "s + kNotJson,
       .days = 6},
      {.name = "a record of more members than an object may have",
       .hostile = {.body = wide_record(10'001)},
       .failure = "answer has an object of more than 10000 members",
       .days = 6},
      // Read with U+FFFD: the record counts, but its date lies outside the period.
      {.name = "not UTF-8",
       .hostile = {.body = record_start + "\"ActualShiftText\":\"\xFF\"}]"},
       .failure = "",
       .days = 6},
      {.name = "a redirect to another service",
       .hostile = {.status = 302,
                   .headers = {{"Location", other.base_url() + "/actualshifts/past/x"}}},
       .failure = "HTTP 302",
       .days = 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    answer_sign_in(service, Answer{.body = ann_answer()});
    YearWithOneHostileChunk report(service, c.hostile);
    auto env = service_env(service);
    if (c.shorter_timeouts) env["KORVANI_TEST_TIMEOUT_SCALE"] = "0.1";
    const ProgramResult result = run_against_hostile(env, "1\n1\n3\n");
    EXPECT_EQ(result.status, 0);
    const std::string failure = failed_chunk(report.hostile_date());
    if (!c.failure.empty()) {
      EXPECT_THAT(result.out, HasSubstr(failure + c.failure));
    } else {
      EXPECT_THAT(result.out, Not(HasSubstr(kFailedToFetch)));
    }
    EXPECT_THAT(result.out, HasSubstr(days_worked(c.days) + "\n"));
    EXPECT_THAT(result.out, HasSubstr(total_hours(std::to_string(2 * c.days) + ".00") + "\n"));
  }
  EXPECT_TRUE(other.requests().empty());
}

TEST(HostileReport, DescriptionsWithTerminalControlsOrDeepValuesAreShownHarmless) {
  FakeService service;
  answer_sign_in(service, Answer{.body = ann_answer()});
  service.otherwise(by_chunk_date([](const std::string& date) {
    const auto day = std::chrono::local_days{*parse_date_text(date)};
    const std::string day_before =
        date_text(std::chrono::year_month_day{day - std::chrono::days(1)});
    return Answer{.body = R"([{"Date":")" + date + R"(","ActualShiftHours":2,"ActualShiftText":)" +
                          R"("\u001b[2J\u001b]8;;x\u0007evil\u009b\u0000"},)" + R"({"Date":")" +
                          day_before + R"(","ActualShiftHours":1,"ActivityName":)" +
                          nested(400, "1") + "}]"};
  }));
  const ProgramResult result = run_against_hostile(service_env(service), "1\n2\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(R"(\x1b[2J\x1b]8;;x\x07evil\u009b\x00)"));
  // The cell stops at 500 cells: 400 brackets, the 1, 98 brackets and the ellipsis.
  EXPECT_THAT(result.out, HasSubstr(std::string(400, '[') + "1" + std::string(98, ']') + "…"));
  EXPECT_THAT(result.out, HasSubstr(total_hours("3.00") + "\n"));
}

// In-process, with small bounds: each bound of the HTTP layer fails only the call that passes
// it, with a description of its own, and the records of the other calls stay. (The bounds of
// a retrieval itself are tested in the client's tests.)
TEST(HostileReport, EachBoundFailsOnlyTheCallThatPassesIt) {
  struct Case {
    const char* name;
    HttpSettings http;
    Answer last;   // the chunk of 2024-03-31
    Answer first;  // the chunk of 2024-01-31
    std::string failure;
    std::vector<std::string> kept;  // the ids of the records retrieved
  };
  const auto ids = [](std::string id, std::size_t padding = 0) {
    return R"([{"id":")" + id + R"("})" + std::string(padding, ' ') + "]";
  };
  const Headers long_headers(10, {"X-Long", std::string(1000, 'h')});
  const Case cases[] = {
      {.name = "an answer past the byte bound, streamed",
       .http = {.max_body = 1u << 20},
       .last = {.body = "[" + std::string(2u << 20, ' ') + "]",
                .content_type = "application/octet-stream",
                .chunked = true},
       .first = {.body = ids("b")},
       .failure = "2024-03-31: response larger than 1 MiB",
       .kept = {"b", "p"}},
      {.name = "header lines past their bound",
       .http = {.max_headers = 4u << 10},
       .last = {.body = ids("a"), .headers = long_headers},
       .first = {.body = ids("b")},
       .failure = "2024-03-31: header lines larger than 4 KiB",
       .kept = {"b", "p"}},
      {.name = "trailer lines without end",
       .http = {.max_headers = 4u << 10},
       .last = {.body = ids("a"), .endless_trailers = true},
       .first = {.body = ids("b")},
       .failure = "2024-03-31: header lines larger than 4 KiB",
       .kept = {"b", "p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    service.script("GET", "/actualshifts/past/2024-03-31", c.last);
    service.script("GET", "/actualshifts/past/2024-01-31", c.first);
    service.script("GET", "/shifts/period/2024-01-01/2024-03-31", Answer{.body = ids("p")});
    RecordingReporter reporter;
    std::vector<std::string> kept;
    {
      HttpsClient https(service, reporter, {.session_token = kToken}, c.http);
      const auto records =
          https.client.get_employee_actual_shifts(make_local(std::chrono::year{2024} / 1 / 1),
                                                  make_local(std::chrono::year{2024} / 3 / 31));
      ASSERT_TRUE(records);
      for (const Json& record : records->records) kept.push_back(record.at("id"));
    }
    EXPECT_EQ(kept, c.kept);
    ASSERT_EQ(reporter.chunk_failures.size(), 1u);
    const auto& [date, why] = reporter.chunk_failures.front();
    EXPECT_EQ(date + ": " + why, c.failure);
  }
}

}  // namespace
}  // namespace korvani
