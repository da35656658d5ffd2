/*
 * Checks how a retrieval's failures become the report's count of calls and its warning lines.
 * coverage_of turns the retrieval into figures, and the line makers return nothing when there is
 * nothing to warn of, so the tests look for a value before reading its text.
 */
#include "report/coverage.h"

#include <gtest/gtest.h>

#include "support/messages.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

TEST(Coverage, CountsThePeriodCallAmongTheCallsAndKeepsTheFailures) {
  ShiftRetrieval retrieval;
  retrieval.chunks = 7;
  retrieval.failed = {{.date = "2026-12-15", .reason = "HTTP 503", .first_day = "2026-10-17"}};
  const ReportCoverage coverage = coverage_of(retrieval);
  // Seven chunks and the one period call.
  EXPECT_EQ(coverage.calls, 8u);
  EXPECT_FALSE(coverage.complete());
  ASSERT_EQ(coverage.failed.size(), 1u);
  EXPECT_EQ(coverage.failed[0].first_day, "2026-10-17");
  EXPECT_EQ(plain_line(*incomplete_line(coverage)), incomplete(1, 8));
  retrieval.failed.clear();
  EXPECT_TRUE(coverage_of(retrieval).complete());
  EXPECT_FALSE(incomplete_line(coverage_of(retrieval)).has_value());
}

TEST(Coverage, TheUndatedLineCountsInWords) {
  EXPECT_FALSE(undated_line(0).has_value());
  ASSERT_TRUE(undated_line(1).has_value());
  EXPECT_EQ(plain_line(*undated_line(1)), undated_left_out(1));
  EXPECT_EQ(plain_line(*undated_line(3)), undated_left_out(3));
}

}  // namespace
}  // namespace korvani
