#include "client/korvani_client.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <utility>

#include "client/percent_encoding.h"
#include "client/secret_masking.h"
#include "client/sign_in_answer.h"

namespace korvani {
namespace {

// Deployments of the service differ in where they take a sign-in: the addresses are tried
// in this order, and the first that gives a token wins (see ends_sign_in for where it stops).
constexpr std::array<std::string_view, 5> kSignInPaths = {"/login/application", "/Login", "/Login/",
                                                          "/login", "/login/"};
constexpr std::chrono::seconds kSignInTimeout{15};
constexpr std::chrono::seconds kCallTimeout{30};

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

// Nothing when the call delivered a list, else why not.
Result<void> delivered(const CallOutcome& outcome, bool retried) {
  if (outcome.status == 200 || outcome.status == 0) {
    if (outcome.failure.empty()) return {};
    return failure(outcome.failure);
  }
  return failure(fmt::format("HTTP {}{}", outcome.status, retried ? " after the token retry" : ""));
}

// Notes a failed attempt, `result`, in `failure`; true when no other address is to be tried.
// Credentials refused (401, 403) would only count more failures against the account, and a
// host that did not answer at all is the host of every other address too.
bool ends_sign_in(SignInFailure& failure, const HttpResult& result, std::string last_error) {
  failure.last_error = std::move(last_error);
  if (!server_answered(result)) {
    failure.refused_with.reset();
    failure.unreachable = result.error().reason;
    return true;
  }
  if (!result) {
    failure.unreachable = result.error().reason;
    return false;
  }
  const long status = result->status;
  if (status == 401 || status == 403) {
    failure.refused_with = status;
    return true;
  }
  if (!failure.refused_with || *failure.refused_with == 404) failure.refused_with = status;
  return false;
}

}  // namespace

KorvaniClient::KorvaniClient(ClientSettings settings, ClientReporter& reporter, Session session)
    : settings_(std::move(settings)),
      reporter_(reporter),
      session_(std::move(session)),
      own_transport_(std::make_unique<CurlTransport>(settings_.http)),
      transport_(*own_transport_) {}

KorvaniClient::KorvaniClient(Transport& transport, ClientSettings settings,
                             ClientReporter& reporter, Session session)
    : settings_(std::move(settings)),
      reporter_(reporter),
      session_(std::move(session)),
      transport_(transport) {}

bool KorvaniClient::has_token() const {
  return session_.session_token && !session_.session_token->empty();
}

bool KorvaniClient::login(const std::string& email, const std::string& password) {
  const Headers headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  const std::string body = sign_in_body(email, password);
  SignInFailure failure{.address = settings_.base_url};
  for (std::string_view path : kSignInPaths) {
    const std::string url = settings_.base_url + std::string(path);
    const HttpResult result = transport_.post(url, headers, body, kSignInTimeout);
    SignInAnswer attempt = read_sign_in_answer(result, url);
    if (!attempt.token) {
      if (ends_sign_in(failure, result, std::move(attempt.failure))) break;
      continue;
    }
    session_.session_token = std::move(attempt.token);
    // A JSON answer becomes the profile and may carry the employee id; a bare token leaves
    // the id as it was.
    Json profile = attempt.profile ? std::move(*attempt.profile) : Json{{"Email", email}};
    if (attempt.profile) {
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
  for (std::size_t i = 0; i < dates.size(); ++i) {
    // A chunk that delivers nothing is said aloud: a silent gap would pass for a whole report.
    const std::string url = settings_.base_url + "/actualshifts/past/" + dates[i];
    if (Result<void> fetched = fetch_shift_list(url, shifts); !fetched) {
      FailedChunk chunk{dates[i], std::move(fetched.error()),
                        chunk_first_day(i, start_date_dt, end_date_dt)};
      reporter_.chunk_failed(chunk);
      retrieval.failed.push_back(std::move(chunk));
    }
    reporter_.calls_done(i + 1, planned);
  }
  // The period call is silent whatever happens (for a report its records repeat those of the
  // chunks); why it failed is kept for the shifts, for which it is the only source ahead.
  const std::string period_url = settings_.base_url + "/shifts/period/" + date_text(start_date_dt) +
                                 "/" + date_text(end_date_dt);
  if (Result<void> fetched =
          fetch_shift_list(period_url, shifts, period_call == PeriodCall::needed);
      !fetched) {
    retrieval.period_failure = std::move(fetched.error());
  }
  reporter_.calls_done(planned, planned);
  reporter_.retrieval_ended();
  retrieval.records = shifts.release();
  return retrieval;
}

Result<void> KorvaniClient::fetch_shift_list(const std::string& url, RetrievedShifts& shifts,
                                             bool token_retry) {
  const std::string& token = *session_.session_token;
  CallOutcome outcome = shifts.take(transport_.get(url, token_headers(token), kCallTimeout));
  const bool retried = token_retry && outcome.status == 401;
  if (retried) {
    // Some deployments refuse the token headers but take the token in the query, with no
    // headers of the client's own.
    outcome = shifts.take(
        transport_.get(url + "?securitytoken=" + percent_encode(token), {}, kCallTimeout));
  }
  return delivered(outcome, retried);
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
      transport_.get(url, token_headers(*session_.session_token), kCallTimeout);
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
