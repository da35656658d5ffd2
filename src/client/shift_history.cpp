/*
 * Walks a period back from its end in kChunkDays steps and gathers the answers' records under
 * budgets shared by the whole retrieval. Both date functions must step alike, since an index into
 * the first one's list is what the second turns into a first day. An answer passes every check
 * before any state changes, so a refused one uses up no budget.
 */
#include "client/shift_history.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace korvani {
namespace {

std::string megabytes(std::size_t bytes) { return fmt::format("{} MiB", bytes >> 20); }

}  // namespace

std::vector<std::string> past_shift_dates(LocalDateTime start, LocalDateTime end) {
  // Floor, not truncation: an end one hour before the start gives -1 and no dates, where
  // truncation would give 0 and one date.
  const auto whole_days = std::chrono::floor<std::chrono::days>(end - start).count();
  std::vector<std::string> dates;
  for (long long back = 0; back <= whole_days; back += kChunkDays) {
    dates.push_back(date_text(end - std::chrono::days(back)));
  }
  return dates;
}

std::string chunk_first_day(std::size_t index, LocalDateTime start, LocalDateTime end) {
  // Index 1 reaches 119 days back: its own date lies 60 back, the next chunk's 120.
  const auto back = static_cast<long long>(index) * kChunkDays + kChunkDays - 1;
  const auto first = calendar_date(end - std::chrono::days(back));
  return date_text(std::max(first, calendar_date(start)));
}

RetrievedShifts::RetrievedShifts(const RetrievalLimits& limits)
    : limits_(limits), values_left_(limits.report_values), bytes_left_(limits.report_bytes) {}

Result<void> RetrievedShifts::take(const HttpResult& result) {
  if (!result) return failure(result.error().reason);
  if (result->status != 200) return failure(fmt::format("HTTP {}", result->status));
  return take_body(result->body);
}

Result<void> RetrievedShifts::take_body(const std::string& body) {
  const std::string too_much_text =
      "the answers of this report pass " + megabytes(limits_.report_bytes);
  if (body.size() > bytes_left_) return failure(too_much_text);
  const std::size_t allowed = std::min(limits_.answer_values, values_left_);
  ParsedJson json = parse_json(body, allowed);
  if (!json.value && json.values > allowed) {
    // The smaller limit is the one passed, so it picks the message; a tie blames the single
    // answer.
    if (allowed == limits_.answer_values) return failure("answer holds " + json.error);
    return failure(
        fmt::format("the answers of this report hold more than {} values", limits_.report_values));
  }
  if (json.too_wide) return failure("answer has " + json.error);
  if (!json.value) return failure("answer is " + json.error);
  if (!json.value->is_array()) return failure("answer is not a list");
  // Repaired text (U+FFFD for a bad byte) can be three times the answer.
  if (json.bytes > bytes_left_) return failure(too_much_text);
  // The check above keeps this unsigned subtraction from wrapping.
  bytes_left_ -= json.bytes;
  values_left_ -= json.values;
  for (Json& record : *json.value) records_.push_back(std::move(record));
  return {};
}

}  // namespace korvani
