/*
 * Checks the two steps that turn a busy answer into a decision. retry_after_wait reads a
 * Retry-After value against a given time and yields whole seconds, or nothing when it cannot be
 * read. busy_answer takes the answer, that time and any wait already sat out, and chooses between
 * taking the answer, retrying after a wait and stopping. The time is an argument rather than the
 * clock, so dates give the same waits on each run.
 */
#include "client/busy_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/messages.h"
#include "support/scripted_transport.h"

namespace korvani {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;
using test::busy;
using namespace test::message;

// 1994-11-06 08:49:30 UTC, seven seconds before the date of RFC 9110's example.
const auto kNow = std::chrono::sys_days{std::chrono::year(1994) / 11 / 6} + 8h + 49min + 30s;

// Rounding goes up: seen from 1 ms before kNow, a date one second after kNow is 1.001 s away and
// gives 2 s, so a retry does not come early.
TEST(RetryAfterWait, ReadsSecondsOrAnHttpDate) {
  struct Case {
    const char* value;
    std::optional<seconds> wait;
  };
  // A date at or before kNow gives 0 rather than a negative wait, and a wait over 1,000,000,000 s
  // is cut to that in both forms. Signs, fractions, trailing words, a zone other than GMT and
  // impossible dates or times give no value.
  const Case cases[] = {
      {"120", 120s},
      {"0", 0s},
      {"  5\t", 5s},
      {"007", 7s},
      {"99999999999999999999", 1'000'000'000s},  // read as a billion, never overflowing
      {"Sun, 06 Nov 1994 08:49:37 GMT", 7s},
      {"Sun, 06 Nov 1994 08:49:30 GMT", 0s},  // now
      {"Sat, 05 Nov 1994 08:49:37 GMT", 0s},  // past
      {"Mon, 07 Nov 1994 08:49:30 GMT", 86'400s},
      {"Fri, 31 Dec 9999 23:59:59 GMT", 1'000'000'000s},  // past the clock's nanoseconds
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"5.5", std::nullopt},
      {"+5", std::nullopt},
      {"5 s", std::nullopt},
      {"soon", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},  // no such day
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Xyz 1994 08:49:37 GMT", std::nullopt},
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},  // an obsolete form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(retry_after_wait(c.value, kNow), c.wait);
  }
  // Part of a second still to come is waited for whole.
  EXPECT_EQ(retry_after_wait("Sun, 06 Nov 1994 08:49:31 GMT", kNow - 1ms), 2s);
}

// The limit is 10 s inclusive: 10 is retried, 11 stops. Once a wait has been sat out, a further
// 429 or 503 stops whatever it asks for, so a call is repeated at most once.
TEST(BusyAnswer, RetriesAShortWaitOnceAndStopsAtALongerOneOrARepeat) {
  using Next = BusyAnswer::Next;
  struct Case {
    const char* name;
    HttpResult answer;
    std::optional<seconds> waited;  // the answer is to the retry after this wait
    Next next;
    seconds wait;
    // Why this call failed, with the status and the wait asked for or sat out.
    std::string failure;
    // Why the calls after this one are not asked; empty unless next is stop.
    std::string stop;
  };
  const Case cases[] = {
      {"a list", test::reply_ok("[]"), std::nullopt, Next::take, 0s, "", ""},
      {"a 500 with a wait", busy(500, "1"), std::nullopt, Next::take, 0s, "", ""},
      {"no answer", test::no_response("Empty reply from server"), std::nullopt, Next::take, 0s, "",
       ""},
      {"429, 10 s", busy(429, "10"), std::nullopt, Next::retry, 10s, "", ""},
      {"503, 0 s", busy(503, "0"), std::nullopt, Next::retry, 0s, "", ""},
      {"503, a date 7 s ahead", busy(503, "Sun, 06 Nov 1994 08:49:37 GMT"), std::nullopt,
       Next::retry, 7s, "", ""},
      {"429, 11 s", busy(429, "11"), std::nullopt, Next::stop, 0s, "HTTP 429, asking to wait 11 s",
       not_asked_wait(11)},
      {"503, 120 s", busy(503, "120"), std::nullopt, Next::stop, 0s,
       "HTTP 503, asking to wait 120 s", not_asked_wait(120)},
      {"429 without a wait", busy(429, ""), std::nullopt, Next::stop, 0s, "HTTP 429", kBusy},
      {"429 with an unreadable wait", busy(429, "soon"), std::nullopt, Next::stop, 0s, "HTTP 429",
       kBusy},
      // A 503 that names no wait is one failed call, as any other status.
      {"503 without a wait", busy(503, ""), std::nullopt, Next::take, 0s, "", ""},
      {"429 again", busy(429, "1"), 5s, Next::stop, 0s, "HTTP 429 again after waiting 5 s",
       kStillBusy},
      {"503 without a wait after the wait", busy(503, ""), 2s, Next::stop, 0s,
       "HTTP 503 again after waiting 2 s", kStillBusy},
      {"a list after the wait", test::reply_ok("[]"), 2s, Next::take, 0s, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BusyAnswer answer = busy_answer(c.answer, kNow, c.waited);
    EXPECT_EQ(answer.next, c.next);
    EXPECT_EQ(answer.wait, c.wait);
    EXPECT_EQ(answer.failure, c.failure);
    EXPECT_EQ(answer.stop, c.stop);
  }
}

}  // namespace
}  // namespace korvani
