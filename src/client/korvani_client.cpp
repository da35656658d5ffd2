#include "client/korvani_client.h"

#include <array>
#include <utility>

#include "client/sign_in_answer.h"

namespace korvani {
namespace {

constexpr std::array<std::string_view, 5> kSignInPaths = {"/login/application", "/Login", "/Login/",
                                                          "/login", "/login/"};
constexpr std::chrono::seconds kSignInTimeout{15};

std::string sign_in_body(const std::string& email, const std::string& password) {
  Json body = Json::object();
  body["Email"] = email;
  body["Password"] = password;
  body["Name"] = "KorvaniCLI";
  body["Key"] = password;
  // Text that is not UTF-8 is sent with replacement characters rather than thrown on.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A JSON answer becomes the profile and may carry the employee id; a bare token leaves
// the id as it was.
void take_session(KorvaniClient& client, SignInAnswer attempt, const std::string& email) {
  client.session_token = std::move(attempt.token);
  if (!attempt.profile) {
    client.user_info = Json{{"Email", email}};
    return;
  }
  const auto id = attempt.profile->find("EmployeeId");
  client.employee_id = id != attempt.profile->end() ? std::optional<Json>(*id) : std::nullopt;
  client.user_info = std::move(attempt.profile);
}

}  // namespace

KorvaniClient::KorvaniClient(ClientSettings settings, Console& console)
    : settings_(std::move(settings)), console_(console), http_(settings_.http) {}

bool KorvaniClient::login(const std::string& email, const std::string& password) {
  const Headers headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  const std::string body = sign_in_body(email, password);
  std::string last_error;
  for (std::string_view path : kSignInPaths) {
    const std::string url = settings_.base_url + std::string(path);
    SignInAnswer attempt = read_sign_in_answer(http_.post(url, headers, body, kSignInTimeout), url);
    if (!attempt.token) {
      last_error = std::move(attempt.failure);
      continue;
    }
    take_session(*this, std::move(attempt), email);
    return true;
  }
  console_.print({{"Login failed.", Style::red}});
  console_.print({{"Debug: " + last_error, Style::dim}});
  return false;
}

}  // namespace korvani
