#pragma once
// A shift history retrieval: which past-shifts chunks it asks for, and what it keeps of the
// answers within its limits.

#include <cstddef>
#include <string>
#include <vector>

#include "client/transport.h"
#include "util/calendar.h"
#include "util/json.h"
#include "util/result.h"

namespace korvani {

// One answer of the past-shifts endpoint covers 60 days back from its date, so a period is
// walked back from its end in steps of 60 days.
inline constexpr int kChunkDays = 60;

// The past-shifts dates for a period, as date text: the end date, then 60, 120, ... days
// before it while within the span's whole days (times of day counted); none when the
// start lies after the end.
std::vector<std::string> past_shift_dates(LocalDateTime start, LocalDateTime end);

// The first day the chunk at `index` of past_shift_dates answers for, as date text:
// kChunkDays - 1 days before its date, so that it meets the next chunk without a gap or an
// overlap; the period's start date when that comes later.
std::string chunk_first_day(std::size_t index, LocalDateTime start, LocalDateTime end);

// A chunk that delivered no records, and the days that may be missing for it.
struct FailedChunk {
  std::string date;       // the chunk's date text, the last day it answers for
  std::string reason;     // "HTTP 503", "answer is not a list", ...
  std::string first_day;  // chunk_first_day of the chunk within the period
  bool asked = true;      // false for a chunk not asked for once the retrieval stopped
};

// What one retrieval brought: the records in the order they came, and the chunks that failed.
struct ShiftRetrieval {
  std::vector<Json> records;
  std::size_t chunks = 0;  // past-shifts chunks asked for; the period call comes on top
  std::vector<FailedChunk> failed;
  Result<void> period_call{};  // whether the period call delivered a list, else why not

  // Whether some chunk answered with a list, empty or not.
  bool any_chunk_answered() const { return failed.size() < chunks; }
};

// What one retrieval keeps at most, whatever the service sends: a bound passed fails only
// the call that passes it.
struct RetrievalLimits {
  std::size_t answer_values = kMaxAnswerValues;  // values in one answer
  std::size_t report_values = 500'000;           // values kept by one retrieval
  std::size_t report_bytes = 32u << 20;          // answer text kept by one retrieval
};

// The records of one retrieval, in the order they came, within `limits`.
class RetrievedShifts {
 public:
  explicit RetrievedShifts(const RetrievalLimits& limits);

  // Takes the records of `result` when it is a 200 with a JSON list within the limits; else
  // why none were taken: the transport's failure, "HTTP <status>" or what is wrong with the
  // answer.
  Result<void> take(const HttpResult& result);
  std::vector<Json> release() { return std::move(records_); }

 private:
  Result<void> take_body(const std::string& body);

  RetrievalLimits limits_;
  std::vector<Json> records_;
  std::size_t values_left_;
  std::size_t bytes_left_;
};

}  // namespace korvani
