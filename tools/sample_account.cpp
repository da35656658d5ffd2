/*
 * Answers sign-in and shift requests for a single demo account. Sign-in checks the posted
 * credentials and hands out a fixed token; the other GET calls must bring that token back before
 * they are routed by path. Shift records are generated afresh for the dates in the path, and
 * today's date decides where history ends and the schedule begins. No state is kept between
 * requests.
 */
#include "sample_account.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "sample_data.h"
#include "util/calendar.h"
#include "util/json.h"

namespace korvani::sample {
namespace {

using test::Answer;
using test::RecordedRequest;

using namespace std::chrono;

constexpr const char* kToken = "demo-session-8f3a1c2b7d9e4f60a5b1c3d7e9f2a4b6";

year_month_day today() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct instead of a shared one, so concurrent requests cannot
  // disturb each other. tm counts years from 1900 and months from 0, hence the additions below.
  std::tm local{};
  localtime_r(&now, &local);
  return year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
         day(static_cast<unsigned>(local.tm_mday));
}

// With the parameter the server library leaves the body uncompressed: it would otherwise
// spend most of its time compressing at top quality, which no real service does per call.
Answer json_answer(const Json& body) {
  return {.status = 200, .body = body.dump(), .content_type = "application/json; charset=utf-8"};
}

Answer sign_in(const RecordedRequest& request) {
  const auto body = parse_json(request.body).value;
  // value() throws on anything but an object, so is_object() has to be asked first. A missing
  // field reads as "" and ends in the 401.
  if (!body || !body->is_object() || body->value("Email", "") != kDemoEmail ||
      body->value("Password", "") != kDemoPassword) {
    return {.status = 401, .body = R"({"Message":"Invalid credentials"})"};
  }
  return json_answer({{"SessionToken", kToken},
                      {"EmployeeId", 4711},
                      {"FirstName", "Dana"},
                      {"LastName", "Demo"},
                      {"Email", kDemoEmail},
                      {"DepartmentName", "Support"},
                      {"Roles", {"Employee"}}});
}

bool authorised(const RecordedRequest& request, bool refuse_token_headers) {
  // The whole query string has to match, so a further parameter beside the token makes this test
  // fail.
  if (request.query == std::string("securitytoken=") + kToken) return true;
  return !refuse_token_headers && request.header("x-korvani-token") == kToken;
}

Json as_array(const std::vector<Json>& records) {
  Json array = Json::array();
  for (const auto& record : records) array.push_back(record);
  return array;
}

// "/actualshifts/past/{date}": the 60 days up to the date.
Answer past_shifts(std::string_view date) {
  const auto end = parse_date_text(date);
  if (!end) return {.status = 400, .body = R"({"Message":"Bad date"})"};
  // Both ends are included, so 59 days back gives 60 days: 2025-03-01 reaches back to 2025-01-01.
  // The start counts from the date asked for, not from today, so a date 60 or more days ahead
  // yields an empty array.
  const auto start = year_month_day(sys_days(*end) - days(59));
  return json_answer(as_array(shifts_between(start, std::min(*end, today()))));
}

// "/shifts/period/{start}/{end}": the history up to today, the schedule after it.
Answer period_shifts(std::string_view range) {
  const auto slash = range.find('/');
  const auto start = parse_date_text(range.substr(0, slash));
  const auto end =
      slash == std::string_view::npos ? std::nullopt : parse_date_text(range.substr(slash + 1));
  if (!start || !end) return {.status = 400, .body = R"({"Message":"Bad period"})"};
  // Read once, so that both halves split at the same day even if midnight passes. With today the
  // 15th, a period from the 10th to the 20th takes history for the 10th to 15th and the schedule
  // for the 16th to 20th; a period wholly on one side leaves the other half's range reversed,
  // which yields no records.
  const auto now = today();
  auto records = shifts_between(*start, std::min(*end, now));
  const auto tomorrow = year_month_day(sys_days(now) + days(1));
  for (auto& record : planned_between(std::max(*start, tomorrow), *end)) {
    records.push_back(std::move(record));
  }
  return json_answer(as_array(records));
}

Answer shift_call(const RecordedRequest& request, bool refuse_token_headers) {
  // Checked before routing, so an unknown path without a token gets 401, not 404.
  if (!authorised(request, refuse_token_headers)) {
    return {.status = 401, .body = R"({"Message":"Unauthorized"})"};
  }
  const std::string_view path = request.path;
  if (path.starts_with("/actualshifts/past/")) return past_shifts(path.substr(19));
  if (path.starts_with("/shifts/period/")) return period_shifts(path.substr(15));
  if (path == "/shifts/myoverview") return json_answer(Json::array({{{"EmployeeId", 4711}}}));
  return {.status = 404, .body = R"({"Message":"Not found"})"};
}

}  // namespace

void serve_demo_account(FakeService& service, const DemoOptions& options) {
  for (const char* path : {"/login/application", "/Login", "/Login/", "/login", "/login/"}) {
    service.on("POST", path, sign_in);
  }
  if (options.old_sign_in) {
    service.script("POST", "/login/application", Answer{.status = 404, .body = ""});
  }
  // Copied so that the handler does not refer to `options`, which may be gone by the time requests
  // arrive.
  const bool refuse_token_headers = options.refuse_token_headers;
  service.otherwise([refuse_token_headers](const RecordedRequest& request) {
    if (request.method != "GET") return Answer{.status = 405, .body = ""};
    return shift_call(request, refuse_token_headers);
  });
}

}  // namespace korvani::sample
