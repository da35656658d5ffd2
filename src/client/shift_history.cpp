#include "client/shift_history.h"

#include <fmt/format.h>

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

// What one call of a chunk came to.
struct CallOutcome {
  bool unauthorized = false;
  std::optional<std::string> failure;  // no answer, or a 200 that is not JSON
};

// Appends the records of a 200 JSON array; other JSON and other statuses add nothing.
CallOutcome take_records(HttpResult result, std::vector<Json>& all) {
  if (!result.response) return {false, std::move(result.error)};
  if (result.response->status == 401) return {true, std::nullopt};
  if (result.response->status != 200) return {};
  std::optional<Json> json = parse_json(result.response->body);
  if (!json) return {false, "answer is not valid JSON"};
  if (json->is_array()) {
    for (Json& record : *json) all.push_back(std::move(record));
  }
  return {};
}

}  // namespace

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
  if (!has_token(session_token)) return std::nullopt;
  std::vector<Json> all_shifts;
  for (const std::string& date : past_shift_dates(start_date_dt, end_date_dt)) {
    fetch_past_shifts(date, all_shifts);
  }
  fetch_period(start_date_dt, end_date_dt, all_shifts);
  return all_shifts;
}

void KorvaniClient::fetch_past_shifts(const std::string& date, std::vector<Json>& all) {
  const std::string url = settings_.base_url + "/actualshifts/past/" + date;
  CallOutcome outcome =
      take_records(http_.get(url, token_headers(*session_token), kCallTimeout), all);
  if (outcome.unauthorized) {
    // The token goes in the query instead, with no headers of our own.
    const std::string retry = url + "?securitytoken=" + percent_encode(*session_token);
    outcome = take_records(http_.get(retry, {}, kCallTimeout), all);
  }
  if (outcome.failure) {
    console_.print(
        {{fmt::format("Failed to fetch chunk at {}: {}", date, *outcome.failure), Style::dim}});
  }
}

void KorvaniClient::fetch_period(LocalDateTime start, LocalDateTime end, std::vector<Json>& all) {
  const std::string url =
      settings_.base_url + "/shifts/period/" + date_text(start) + "/" + date_text(end);
  const HttpResult result = http_.get(url, token_headers(*session_token), kCallTimeout);
  if (!result.response || result.response->status != 200) return;
  std::optional<Json> json = parse_json(result.response->body);
  if (!json || !json->is_array()) return;
  for (Json& record : *json) all.push_back(std::move(record));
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
  const std::optional<Json> json = parse_json(result.response->body);
  if (!json || !json->is_array() || json->empty() || !json->front().is_object()) {
    return std::nullopt;
  }
  const auto id = json->front().find("EmployeeId");
  employee_id = id != json->front().end() ? std::optional<Json>(*id) : std::nullopt;
  return employee_id;
}

}  // namespace korvani
