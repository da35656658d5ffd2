/*
 * Counts the calls behind a report and words the notes about its gaps. coverage_of fills in the
 * calls and failures and leaves both record counts at zero. Each line builder gives no line when
 * its count is zero, so a whole report carries no notes.
 */
#include "report/coverage.h"

#include <fmt/format.h>

namespace korvani {

ReportCoverage coverage_of(const ShiftRetrieval& retrieval) {
  // The period call comes on top of the chunks: 7 chunks make 8 calls.
  return {.calls = retrieval.chunks + 1, .failed = retrieval.failed, .undated = 0, .negative = 0};
}

std::optional<std::vector<Span>> incomplete_line(const ReportCoverage& coverage) {
  if (coverage.complete()) return std::nullopt;
  return std::vector<Span>{
      {" - "},
      {fmt::format("Incomplete: {} of {} calls failed; the totals may be short.",
                   coverage.failed.size(), coverage.calls),
       Style::yellow}};
}

std::optional<std::vector<Span>> undated_line(std::size_t undated) {
  if (undated == 0) return std::nullopt;
  // One record needs its own wording, since both noun and verb change with the number.
  const std::string text =
      undated == 1
          ? "korvani: 1 record without a readable date was left out"
          : fmt::format("korvani: {} records without a readable date were left out", undated);
  return std::vector<Span>{{text, Style::dim}};
}

std::optional<std::vector<Span>> negative_line(std::size_t negative) {
  if (negative == 0) return std::nullopt;
  const std::string text =
      negative == 1
          ? "korvani: 1 record with negative hours was counted without them"
          : fmt::format("korvani: {} records with negative hours were counted without them",
                        negative);
  return std::vector<Span>{{text, Style::dim}};
}

}  // namespace korvani
