#include "report/coverage.h"

#include <gtest/gtest.h>

#include "support/span_text.h"

namespace korvani {
namespace {

using namespace test;

TEST(Coverage, CountsThePeriodCallAmongTheCallsAndKeepsTheFailures) {
  ShiftRetrieval retrieval;
  retrieval.chunks = 7;
  retrieval.failed = {{.date = "2026-12-15", .reason = "HTTP 503", .first_day = "2026-10-17"}};
  const ReportCoverage coverage = coverage_of(retrieval);
  EXPECT_EQ(coverage.calls, 8u);
  EXPECT_FALSE(coverage.complete());
  ASSERT_EQ(coverage.failed.size(), 1u);
  EXPECT_EQ(coverage.failed[0].first_day, "2026-10-17");
  EXPECT_EQ(plain_line(*incomplete_line(coverage)),
            " - Incomplete: 1 of 8 calls failed; the totals may be short.");
  retrieval.failed.clear();
  EXPECT_TRUE(coverage_of(retrieval).complete());
  EXPECT_FALSE(incomplete_line(coverage_of(retrieval)).has_value());
}

TEST(Coverage, TheUndatedLineCountsInWords) {
  EXPECT_FALSE(undated_line(0).has_value());
  ASSERT_TRUE(undated_line(1).has_value());
  EXPECT_EQ(plain_line(*undated_line(1)), "korvani: 1 record without a readable date was left out");
  EXPECT_EQ(plain_line(*undated_line(3)),
            "korvani: 3 records without a readable date were left out");
}

}  // namespace
}  // namespace korvani
