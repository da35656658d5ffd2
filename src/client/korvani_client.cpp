#include "client/korvani_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "client/busy_service.h"
#include "client/percent_encoding.h"
#include "client/secret_masking.h"
#include "client/sign_in_answer.h"

namespace korvani {
namespace {

// Deployments of the service differ in where they take a sign-in: the addresses are tried
// in this order, and the first that gives a token wins (see ends_sign_in for where it stops).
constexpr std::array<std::string_view, 5> kSignInPaths = {"/login/application", "/Login", "/Login/",
                                                          "/login", "/login/"};
constexpr std::chrono::seconds kSignInTimeout{15};  // one address
constexpr std::chrono::seconds kSignInBound{30};    // all of them
constexpr std::chrono::seconds kCallTimeout{30};
// A service that let two calls in a row run out of time is not asked again: a long period
// would otherwise cost half a minute a call.
constexpr int kTimeOutsInARow = 2;

// The service wants the client's name in "Name", and the password a second time as "Key"
// (older deployments read one, newer the other).
std::string sign_in_body(const std::string& email, const std::string& password) {
  Json body = Json::object();
  body["Email"] = email;
  body["Password"] = password;
  body["Name"] = "KorvaniCLI";
  body["Key"] = password;
  // Text that is not UTF-8 is sent with replacement characters rather than thrown on.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Deployments read the token from one header or the other, so both are sent.
Headers token_headers(const std::string& token) {
  return {{"x-korvani-token", token}, {"securitytoken", token}, {"Accept", "application/json"}};
}

// `taken`, what the records of `result` came to, with a refused call said to follow the token
// retry when `retried`.
Result<void> after_retry(Result<void> taken, const HttpResult& result, bool retried) {
  if (taken || !retried || !result || result->status == 200) return taken;
  return failure(taken.error() + " after the token retry");
}

// Whether a failed attempt, `result`, leaves no other address to try. Credentials refused
// (401, 403) would only count more failures against the account, a service that asks for
// fewer requests (429) would only be asked more, and a host that did not answer at all is the
// host of every other address too.
bool ends_sign_in(const HttpResult& result) {
  if (!server_answered(result)) return true;
  if (!result) return false;
  const long status = result->status;
  return status == 401 || status == 403 || status == 429;
}

// Notes the failed attempt `result` in `failure`: the outcome the reporter hears when it is the
// last.
void note_attempt(SignInFailure& failure, const HttpResult& result, std::string last_error) {
  failure.last_error = std::move(last_error);
  if (!server_answered(result)) {
    failure.refused_with.reset();
    failure.unreachable = result.error().reason;
    return;
  }
  if (!result) {
    failure.unreachable = result.error().reason;
    return;
  }
  const long status = result->status;
  if (status == 401 || status == 403 || status == 429) {
    failure.refused_with = status;
    if (status == 429) {
      failure.retry_after = retry_after_wait(result->retry_after, std::chrono::system_clock::now());
    }
    return;
  }
  if (!failure.refused_with || *failure.refused_with == 404) failure.refused_with = status;
}

}  // namespace

// What one call of a retrieval came to.
struct KorvaniClient::CallEnd {
  Result<void> delivered;  // whether it delivered a list, else why not
  bool timed_out = false;
  std::optional<std::string> stop;  // why the calls after it are not made, when they are not
};

struct KorvaniClient::PatientGet {
  HttpResult result;
  BusyAnswer busy;  // what was made of the last answer: stop, when the service stayed busy
};

KorvaniClient::KorvaniClient(Transport& transport, ClientSettings settings,
                             ClientReporter& reporter, Session session)
    : settings_(std::move(settings)),
      reporter_(reporter),
      session_(std::move(session)),
      transport_(transport) {}

bool KorvaniClient::has_token() const {
  return session_.session_token && !session_.session_token->empty();
}

std::chrono::milliseconds KorvaniClient::scaled(std::chrono::milliseconds duration) const {
  const auto ms = std::ceil(static_cast<double>(duration.count()) * settings_.time_scale);
  return std::chrono::milliseconds(std::max(1LL, static_cast<long long>(ms)));
}

bool KorvaniClient::login(const std::string& email, const std::string& password) {
  const Headers headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  const std::string body = sign_in_body(email, password);
  SignInFailure failure{.address = settings_.base_url};
  const auto deadline = std::chrono::steady_clock::now() + scaled(kSignInBound);
  for (std::string_view path : kSignInPaths) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds(0)) {
      failure.refused_with.reset();
      failure.out_of_time = kSignInBound;
      break;
    }
    const std::string url = settings_.base_url + std::string(path);
    const auto timeout = std::min(scaled(kSignInTimeout), left);
    const HttpResult result = transport_.post(url, headers, body, timeout);
    Result<SignInToken> attempt = read_sign_in_answer(result, url);
    if (!attempt) {
      note_attempt(failure, result, std::move(attempt.error()));
      if (ends_sign_in(result)) {
        // Cut short by the bound, not by its own time-out: the bound is what ended it.
        if (!result && result.error().timed_out && timeout < scaled(kSignInTimeout)) {
          failure.out_of_time = kSignInBound;
        }
        break;
      }
      continue;
    }
    session_.session_token = std::move(attempt->token);
    // A JSON answer becomes the profile and may carry the employee id; a bare token leaves
    // the id as it was.
    Json profile = attempt->profile ? std::move(*attempt->profile) : Json{{"Email", email}};
    if (attempt->profile) {
      const auto id = profile.find("EmployeeId");
      session_.employee_id = id != profile.end() ? std::optional<Json>(*id) : std::nullopt;
    }
    // The client keeps no password, not even one the service echoed into the profile.
    session_.user_info = hide_secrets(std::move(profile), {}, password);
    return true;
  }
  reporter_.sign_in_failed(failure);
  return false;
}

std::optional<ShiftRetrieval> KorvaniClient::get_employee_actual_shifts(LocalDateTime start_date_dt,
                                                                        LocalDateTime end_date_dt,
                                                                        PeriodCall period_call) {
  if (!has_token()) return std::nullopt;
  RetrievedShifts shifts(settings_.limits);
  ShiftRetrieval retrieval;
  const std::vector<std::string> dates = past_shift_dates(start_date_dt, end_date_dt);
  retrieval.chunks = dates.size();
  const std::size_t planned = dates.size() + 1;
  reporter_.retrieval_started(planned);
  std::optional<std::string> stop;  // why the calls left are not made
  int timed_out_in_a_row = 0;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const bool asked = !stop;
    Result<void> delivered = stop ? failure(*stop) : Result<void>{};
    if (asked) {
      CallEnd end = fetch_shift_list(settings_.base_url + "/actualshifts/past/" + dates[i], shifts);
      delivered = std::move(end.delivered);
      timed_out_in_a_row = end.timed_out ? timed_out_in_a_row + 1 : 0;
      stop = timed_out_in_a_row == kTimeOutsInARow
                 ? std::optional<std::string>("not asked: two calls in a row timed out")
                 : std::move(end.stop);
    }
    // A chunk that delivers nothing is said aloud: a silent gap would pass for a whole report.
    if (!delivered) {
      FailedChunk chunk{dates[i], std::move(delivered.error()),
                        chunk_first_day(i, start_date_dt, end_date_dt), asked};
      reporter_.chunk_failed(chunk);
      retrieval.failed.push_back(std::move(chunk));
    }
    reporter_.calls_done(i + 1, planned);
  }
  // The period call is silent whatever happens (for a report its records repeat those of the
  // chunks); why it failed is kept for the shifts, for which it is the only source ahead.
  if (stop) {
    retrieval.period_call = failure(std::move(*stop));
  } else {
    const std::string period_url = settings_.base_url + "/shifts/period/" +
                                   date_text(start_date_dt) + "/" + date_text(end_date_dt);
    retrieval.period_call =
        fetch_shift_list(period_url, shifts, period_call == PeriodCall::needed).delivered;
  }
  reporter_.calls_done(planned, planned);
  reporter_.retrieval_ended();
  retrieval.records = shifts.release();
  return retrieval;
}

KorvaniClient::CallEnd KorvaniClient::fetch_shift_list(const std::string& url,
                                                       RetrievedShifts& shifts, bool token_retry) {
  const std::string& token = *session_.session_token;
  PatientGet got = get_patiently(url, token_headers(token));
  const bool retried = token_retry && got.result && got.result->status == 401;
  if (retried) {
    // Some deployments refuse the token headers but take the token in the query, with no
    // headers of the client's own.
    got = get_patiently(url + "?securitytoken=" + percent_encode(token), {});
  }
  const bool timed_out = !got.result && got.result.error().timed_out;
  Result<void> taken = shifts.take(got.result);
  if (got.busy.next == BusyAnswer::Next::stop) {
    return {failure(std::move(got.busy.failure)), timed_out, std::move(got.busy.stop)};
  }
  return {after_retry(std::move(taken), got.result, retried), timed_out, std::nullopt};
}

KorvaniClient::PatientGet KorvaniClient::get_patiently(const std::string& url,
                                                       const Headers& headers) {
  HttpResult result = transport_.get(url, headers, scaled(kCallTimeout));
  BusyAnswer busy = busy_answer(result, std::chrono::system_clock::now());
  if (busy.next == BusyAnswer::Next::retry) {
    std::this_thread::sleep_for(scaled(busy.wait));
    result = transport_.get(url, headers, scaled(kCallTimeout));
    busy = busy_answer(result, std::chrono::system_clock::now(), busy.wait);
  }
  return {std::move(result), std::move(busy)};
}

std::optional<Json> KorvaniClient::get_employee_id() {
  if (session_.employee_id && filled(*session_.employee_id)) return session_.employee_id;
  if (session_.user_info) {
    if (const Json* id = filled_member(*session_.user_info, "EmployeeId")) {
      return session_.employee_id = *id;
    }
  }
  if (!has_token()) return std::nullopt;
  const std::string url = settings_.base_url + "/shifts/myoverview";
  const HttpResult result =
      transport_.get(url, token_headers(*session_.session_token), scaled(kCallTimeout));
  if (!result || result->status != 200) return std::nullopt;
  const std::optional<Json> json = parse_json(result->body, settings_.limits.answer_values).value;
  if (!json || !json->is_array() || json->empty() || !json->front().is_object()) {
    return std::nullopt;
  }
  const auto id = json->front().find("EmployeeId");
  session_.employee_id = id != json->front().end() ? std::optional<Json>(*id) : std::nullopt;
  return session_.employee_id;
}

}  // namespace korvani
