// The front end's reporter: a retrieval's status line from its start to its end, and the
// failure lines above it.

#include "app/console_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/captured_console.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const Period kPeriod = custom_period(2026y / 1 / 1, 2026y / 3 / 15);
const FailedChunk kChunk{.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"};
const std::string kFailure =
    "Failed to fetch chunk at 2026-01-14: HTTP 503 (2026-01-01 to 2026-01-14 may be missing)\n";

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
  EXPECT_THAT(text, HasSubstr(" Fetching work history from 2026-01-01 to 2026-03-15...\r"));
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
