#pragma once
// How whole a report is, and the lines that say so: the calls that failed, and the records
// left out because their date could not be read.

#include <cstddef>
#include <optional>
#include <vector>

#include "client/shift_history.h"
#include "terminal/style.h"

namespace korvani {

struct ReportCoverage {
  std::size_t calls = 0;            // service calls made for the report, the period call included
  std::vector<FailedChunk> failed;  // the chunks among them that delivered nothing
  std::size_t undated = 0;          // records left out because their date could not be read
  std::size_t negative = 0;         // records whose negative hours were read as none

  bool complete() const { return failed.empty(); }
};

// The calls and failures of `retrieval`; no record counted as undated or negative yet.
ReportCoverage coverage_of(const ShiftRetrieval& retrieval);

// " - Incomplete: 1 of 8 calls failed; the totals may be short.", the part after " - " in
// yellow: the last statistics line of a report with a gap. None for a whole report.
std::optional<std::vector<Span>> incomplete_line(const ReportCoverage& coverage);

// "3 records without a readable date were left out" ("1 record ... was ..."), in dim. None
// when no record was.
std::optional<std::vector<Span>> undated_line(std::size_t undated);

// "2 records with negative hours were counted without them" ("1 record ... was ..."), in dim.
// None when no record was.
std::optional<std::vector<Span>> negative_line(std::size_t negative);

}  // namespace korvani
