#include "client/shift_history.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "client/korvani_client.h"
#include "client/percent_encoding.h"

namespace korvani {
namespace {

constexpr std::chrono::seconds kCallTimeout{30};
constexpr int kChunkDays = 60;

Headers token_headers(const std::string& token) {
  return {{"x-korvani-token", token}, {"securitytoken", token}, {"Accept", "application/json"}};
}

bool has_token(const std::optional<std::string>& token) { return token && !token->empty(); }

std::string megabytes(std::size_t bytes) { return fmt::format("{} MiB", bytes >> 20); }

// What one call came to.
struct CallOutcome {
  long status = 200;    // the answer's status, 0 when none came; only a 200 gives records
  std::string failure;  // why a 200, or no answer, gave no records; "" when records came
};

}  // namespace

// The records one retrieval has kept, and what it may still keep.
struct KorvaniClient::Retrieval {
  std::vector<Json> records;
  std::size_t values_left;
  std::size_t bytes_left;
  const RetrievalLimits& limits;

  explicit Retrieval(const RetrievalLimits& l)
      : values_left(l.report_values), bytes_left(l.report_bytes), limits(l) {}

  // Takes the records of `result` when it is a 200 with a JSON list within the limits.
  CallOutcome take(const HttpResult& result) {
    if (!result.response) return {0, result.error};
    if (result.response->status != 200) return {result.response->status, {}};
    return {200, take_body(result.response->body)};
  }

  // "" or why no records were taken.
  std::string take_body(const std::string& body) {
    if (body.size() > bytes_left) {
      return "the answers of this report pass " + megabytes(limits.report_bytes);
    }
    const std::size_t allowed = std::min(limits.answer_values, values_left);
    ParsedJson json = parse_json(body, allowed);
    if (!json.value && json.values > allowed) {
      if (allowed == limits.answer_values) return "answer holds " + json.error;
      return fmt::format("the answers of this report hold more than {} values",
                         limits.report_values);
    }
    if (!json.value) return "answer is " + json.error;
    if (!json.value->is_array()) return "answer is not a list";
    // Repaired text (U+FFFD for a bad byte) can be three times the answer.
    if (json.bytes > bytes_left) {
      return "the answers of this report pass " + megabytes(limits.report_bytes);
    }
    bytes_left -= json.bytes;
    values_left -= json.values;
    for (Json& record : *json.value) records.push_back(std::move(record));
    return {};
  }
};

std::vector<std::string> past_shift_dates(LocalDateTime start, LocalDateTime end) {
  const auto whole_days = std::chrono::floor<std::chrono::days>(end - start).count();
  std::vector<std::string> dates;
  for (long long back = 0; back <= whole_days; back += kChunkDays) {
    dates.push_back(date_text(end - std::chrono::days(back)));
  }
  return dates;
}

std::optional<std::vector<Json>> KorvaniClient::get_employee_actual_shifts(
    LocalDateTime start_date_dt, LocalDateTime end_date_dt) {
  failed_chunks_ = 0;
  if (!has_token(session_token)) return std::nullopt;
  Retrieval retrieval(settings_.limits);
  for (const std::string& date : past_shift_dates(start_date_dt, end_date_dt)) {
    fetch_past_shifts(date, retrieval);
  }
  fetch_period(start_date_dt, end_date_dt, retrieval);
  return std::move(retrieval.records);
}

void KorvaniClient::fetch_past_shifts(const std::string& date, Retrieval& retrieval) {
  const std::string url = settings_.base_url + "/actualshifts/past/" + date;
  CallOutcome outcome = retrieval.take(http_.get(url, token_headers(*session_token), kCallTimeout));
  const bool retried = outcome.status == 401;
  if (retried) {
    // The token goes in the query instead, with no headers of our own.
    const std::string retry = url + "?securitytoken=" + percent_encode(*session_token);
    outcome = retrieval.take(http_.get(retry, {}, kCallTimeout));
  }
  std::string failure = std::move(outcome.failure);
  if (outcome.status != 200 && outcome.status != 0) {
    failure = fmt::format("HTTP {}{}", outcome.status, retried ? " after the token retry" : "");
  }
  if (failure.empty()) return;
  // A chunk that delivers nothing is said aloud: a silent gap would pass for a whole report.
  ++failed_chunks_;
  console_.print({{fmt::format("Failed to fetch chunk at {}: {}", date, failure), Style::dim}});
}

void KorvaniClient::fetch_period(LocalDateTime start, LocalDateTime end, Retrieval& retrieval) {
  const std::string url =
      settings_.base_url + "/shifts/period/" + date_text(start) + "/" + date_text(end);
  // Silent: its records repeat those of the chunks.
  retrieval.take(http_.get(url, token_headers(*session_token), kCallTimeout));
}

std::optional<Json> KorvaniClient::get_employee_id() {
  if (employee_id && filled(*employee_id)) return employee_id;
  if (user_info) {
    if (const Json* id = filled_member(*user_info, "EmployeeId")) return employee_id = *id;
  }
  if (!has_token(session_token)) return std::nullopt;
  const std::string url = settings_.base_url + "/shifts/myoverview";
  const HttpResult result = http_.get(url, token_headers(*session_token), kCallTimeout);
  if (!result.response || result.response->status != 200) return std::nullopt;
  const std::optional<Json> json =
      parse_json(result.response->body, settings_.limits.answer_values).value;
  if (!json || !json->is_array() || json->empty() || !json->front().is_object()) {
    return std::nullopt;
  }
  const auto id = json->front().find("EmployeeId");
  employee_id = id != json->front().end() ? std::optional<Json>(*id) : std::nullopt;
  return employee_id;
}

}  // namespace korvani
