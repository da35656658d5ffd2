// The client's reports as the user reads them: the one place their wording is checked.

#include "app/console_reporter.h"

#include <gtest/gtest.h>

#include "support/captured_console.h"

namespace korvani {
namespace {

using namespace test;

TEST(ConsoleReporter, AFailedChunkNamesItsDateWhyAndTheDaysThatMayBeMissing) {
  struct Case {
    FailedChunk chunk;
    const char* line;
  };
  const Case cases[] = {
      {.chunk = {.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-01"},
       .line = "Failed to fetch chunk at 2026-01-14: HTTP 503 (2026-01-01 to 2026-01-14 may be "
               "missing)\n"},
      {.chunk = {.date = "2026-03-15", .reason = "answer is not a list", .first_day = "2026-03-15"},
       .line = "Failed to fetch chunk at 2026-03-15: answer is not a list (2026-03-15 may be "
               "missing)\n"},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ConsoleReporter(out.console()).chunk_failed(c.chunk);
    EXPECT_EQ(out.text(), c.line);
  }
}

TEST(ConsoleReporter, AFailedSignInInTheMenusWordsIsTwoLines) {
  CapturedConsole out;
  ConsoleReporter(out.console())
      .sign_in_failed({.address = "https://korvani.test",
                       .last_error = "URL: https://korvani.test/Login, Status: 500",
                       .refused_with = 500});
  EXPECT_EQ(out.text(), "Login failed.\nDebug: URL: https://korvani.test/Login, Status: 500\n");
}

TEST(ConsoleReporter, AFailedSignInInTheReportsWordsSaysRefusedOrNotReached) {
  struct Case {
    SignInFailure failure;
    const char* line;
  };
  const Case cases[] = {
      {.failure = {.address = "https://korvani.test",
                   .last_error = "URL: https://korvani.test/login/application, Status: 401",
                   .refused_with = 401},
       .line = "korvani: sign-in refused (401)\n"},
      {.failure = {.address = "https://korvani.test",
                   .last_error = "URL: https://korvani.test/login/application, Error: gone",
                   .unreachable = "Could not connect to server"},
       .line = "korvani: could not reach https://korvani.test: Could not connect to server\n"},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ConsoleReporter(out.console(), ConsoleReporter::SignInWords::report).sign_in_failed(c.failure);
    EXPECT_EQ(out.text(), c.line);
  }
}

// Failures of the sign-in are red, diagnostic detail dim.
TEST(ConsoleReporter, ShowsFailuresInRedAndTheirDetailDim) {
  const auto starts_in = [](const std::string& line, Style style) {
    return line.starts_with(style_code(style));
  };
  CapturedConsole menu(/*color=*/true);
  ConsoleReporter reporter(menu.console());
  reporter.sign_in_failed({.last_error = "URL: u, Status: 500"});
  reporter.chunk_failed({.date = "2026-01-14", .reason = "HTTP 503", .first_day = "2026-01-14"});
  const auto lines = menu.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(starts_in(lines[0], Style::red)) << lines[0];
  EXPECT_TRUE(starts_in(lines[1], Style::dim)) << lines[1];
  EXPECT_TRUE(starts_in(lines[2], Style::dim)) << lines[2];
  CapturedConsole report(/*color=*/true);
  ConsoleReporter(report.console(), ConsoleReporter::SignInWords::report)
      .sign_in_failed({.refused_with = 401});
  EXPECT_TRUE(starts_in(report.text(), Style::red)) << report.text();
}

}  // namespace
}  // namespace korvani
