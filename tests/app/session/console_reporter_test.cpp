// The client's reports as the user reads them (the one place their wording is checked), and a
// retrieval's status line from its start to its end, with the failure lines above it.

#include "app/session/console_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/captured_console.h"
#include "support/messages.h"
#include "support/styled_text.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test;
using namespace test::message;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ConsoleReporter, AFailedChunkNamesItsDateWhyAndTheDaysThatMayBeMissing) {
  struct Case {
    FailedChunk chunk;
    std::string line;
  };
  const Case cases[] = {
      {.chunk = {.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"},
       .line = failed_chunk("2026-01-14", "HTTP 503", "2026-01-01 to 2026-01-14")},
      {.chunk = {.date = "2026-03-15", .reason = kNotAList, .first_day = "2026-03-15"},
       .line = failed_chunk("2026-03-15", kNotAList, "2026-03-15")},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ConsoleReporter(out.console()).chunk_failed(c.chunk);
    EXPECT_EQ(out.text(), c.line + "\n");
  }
}

// Chunks not asked for once the retrieval stopped are said in one line when it ends, however
// many there are: a 50-year period has hundreds.
TEST(ConsoleReporter, TheChunksNotAskedForAreOneLineAtTheEnd) {
  CapturedConsole out;
  ConsoleReporter reporter(out.console());
  reporter.retrieval_started(5);
  reporter.chunk_failed({.date = "2026-03-15", .reason = "timed out", .first_day = "2026-01-15"});
  for (const char* date : {"2026-01-14", "2025-11-15", "2025-09-16"}) {
    reporter.chunk_failed({.date = date,
                           .reason = kTwoTimeOuts,
                           .first_day = std::string(date) == "2025-09-16" ? "2025-09-01" : "x",
                           .asked = false});
  }
  EXPECT_EQ(out.text(), failed_chunk("2026-03-15", "timed out", "2026-01-15 to 2026-03-15") + "\n");
  reporter.retrieval_ended();
  EXPECT_THAT(out.text(), EndsWith(failed_chunks(3, "2026-01-14") + kTwoTimeOuts +
                                   " (2025-09-01 to 2026-01-14 may be missing)\n"));
}

// The failures the client tells: refused, not reached, and addresses that answered without a
// session (the first status that was not 404, else 404).
constexpr const char* kAddress = "https://korvani.test";
const SignInFailure kRefused{
    .address = kAddress,
    .last_error = "URL: https://korvani.test/login/application, Status: 401",
    .refused_with = 401};
const SignInFailure kNotReached{
    .address = kAddress,
    .last_error = "URL: https://korvani.test/login/application, Error: Could not connect to server",
    .unreachable = "Could not connect to server"};
const SignInFailure kNoSession{.address = kAddress,
                               .last_error = "URL: https://korvani.test/login/, Status: 404",
                               .refused_with = 500};
// Turned away (429), with the wait the service asked for and without one.
const SignInFailure kBusy{.address = kAddress,
                          .last_error = "URL: https://korvani.test/login/application, Status: 429",
                          .refused_with = 429,
                          .retry_after = seconds(120)};
const SignInFailure kBusyNoWait{
    .address = kAddress,
    .last_error = "URL: https://korvani.test/login/application, Status: 429",
    .refused_with = 429};
// The sign-in's bound ran out.
const SignInFailure kOutOfTime{
    .address = kAddress,
    .last_error = "URL: https://korvani.test/Login/, Error: Operation timed out after 2000 ms",
    .unreachable = "Operation timed out after 2000 ms",
    .out_of_time = seconds(30)};

// The three lines stay as they were; the last says why, and calls nothing a refusal of the
// credentials but a 401 or 403.
TEST(ConsoleReporter, AFailedSignInInTheMenusWordsEndsWithWhy) {
  struct Case {
    SignInFailure failure;
    std::string why;
  };
  const auto with_status = [](SignInFailure failure, long status) {
    failure.refused_with = status;
    return failure;
  };
  const Case cases[] = {
      {kRefused, refused_credentials(401)},
      {with_status(kRefused, 403), refused_credentials(403)},
      {kNotReached, could_not_reach(kAddress) + "Could not connect to server"},
      {kNoSession, answered_without_session(kAddress, 500)},
      {with_status(kNoSession, 404), answered_without_session(kAddress, 404)},
      // A 200 whose body held no token.
      {with_status(kNoSession, 200), answered_without_session(kAddress, 200)},
      {kBusy, kTurnedAway + asks_to_wait(120)},
      {kBusyNoWait, kTurnedAway + std::string(kTryAgainLater)},
      {kOutOfTime, no_session_within(kAddress, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CapturedConsole out;
    ConsoleReporter(out.console()).sign_in_failed(c.failure);
    EXPECT_EQ(out.text(), std::string(kLoginFailed) + "\n" + kDebug + c.failure.last_error + "\n" +
                              kCheckCredentials + "\n" + c.why + "\n");
  }
}

TEST(ConsoleReporter, AFailedSignInInTheReportsWordsSaysRefusedOrNotReached) {
  const auto with_wait = [](SignInFailure failure, long wait) {
    failure.retry_after = seconds(wait);
    return failure;
  };
  struct Case {
    SignInFailure failure;
    std::string line;
  };
  const Case cases[] = {
      {.failure = kRefused, .line = sign_in_refused(401)},
      {.failure = kNoSession, .line = sign_in_refused(500)},
      {.failure = kNotReached, .line = could_not_reach(kAddress) + "Could not connect to server"},
      {.failure = kBusy, .line = sign_in_refused(429) + asks_to_wait(120)},
      {.failure = kBusyNoWait, .line = sign_in_refused(429)},
      // A wait of nothing is no advice.
      {.failure = with_wait(kBusy, 0), .line = sign_in_refused(429)},
      {.failure = kOutOfTime, .line = no_session_within(kAddress, 30)},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ConsoleReporter(out.console(), ConsoleReporter::SignInWords::report).sign_in_failed(c.failure);
    EXPECT_EQ(out.text(), c.line + "\n");
  }
}

// Failures of the sign-in are red, diagnostic detail dim.
TEST(ConsoleReporter, ShowsFailuresInRedAndTheirDetailDim) {
  CapturedConsole menu(/*color=*/true);
  ConsoleReporter reporter(menu.console());
  reporter.sign_in_failed(kNotReached);
  reporter.chunk_failed({.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-14"});
  const auto lines = menu.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(starts_in(lines[0], Style::red)) << lines[0];
  EXPECT_TRUE(starts_in(lines[1], Style::dim)) << lines[1];
  EXPECT_TRUE(starts_in(lines[2], Style::bold_red)) << lines[2];
  EXPECT_TRUE(starts_in(lines[3], Style::red)) << lines[3];  // why, as the report says it
  EXPECT_TRUE(starts_in(lines[4], Style::dim)) << lines[4];
  CapturedConsole report(/*color=*/true);
  ConsoleReporter(report.console(), ConsoleReporter::SignInWords::report)
      .sign_in_failed({.refused_with = 401});
  EXPECT_TRUE(starts_in(report.text(), Style::red)) << report.text();
}

const Period kPeriod = custom_period(2026y / 1 / 1, 2026y / 3 / 15);
const FailedChunk kChunk{.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"};
const std::string kFailure =
    failed_chunk("2026-01-14", "HTTP 503", "2026-01-01 to 2026-01-14") + "\n";

// As the client tells it: started, a chunk failed, each call done, ended.
void tell_a_retrieval(ConsoleReporter& reporter) {
  reporter.retrieval_started(3);
  reporter.chunk_failed(kChunk);
  for (std::size_t done = 1; done <= 3; ++done) reporter.calls_done(done, 3);
  reporter.retrieval_ended();
}

TEST(ConsoleReporter, AStatusLineNamesThePeriodUntilTheRetrievalEnds) {
  CapturedConsole out(/*color=*/false, /*terminal=*/true);
  ConsoleReporter reporter(out.console());
  reporter.next_retrieval(kPeriod);
  tell_a_retrieval(reporter);
  const std::string text = out.text();
  // Drawn at the start (cursor hidden), the failure line whole above it, cleared at the end.
  EXPECT_THAT(text, StartsWith("\x1b[?25l"));
  EXPECT_THAT(text, HasSubstr(" " + fetching("2026-01-01", "2026-03-15") + "\r"));
  EXPECT_THAT(text, HasSubstr("\r\x1b[J" + kFailure));
  EXPECT_THAT(text, EndsWith("\r\x1b[J\x1b[?25h"));
  // Nothing is drawn once the retrieval has ended.
  out.console().print({{"after"}});
  EXPECT_EQ(out.text(), text + "after\n");
}

TEST(ConsoleReporter, WithoutATerminalOnlyTheFailureLinesShow) {
  CapturedConsole out;
  ConsoleReporter reporter(out.console());
  reporter.next_retrieval(kPeriod);
  tell_a_retrieval(reporter);
  EXPECT_EQ(out.text(), kFailure);
}

}  // namespace
}  // namespace korvani
