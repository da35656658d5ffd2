#include "client/korvani_client.h"

#include <array>
#include <utility>

#include "client/secret_masking.h"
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
// the id as it was. A password that the service echoed does not stay in the profile: the
// client keeps no password.
void take_session(KorvaniClient& client, SignInAnswer attempt, const std::string& email,
                  const std::string& password) {
  client.session_token = std::move(attempt.token);
  Json profile = attempt.profile ? std::move(*attempt.profile) : Json{{"Email", email}};
  if (attempt.profile) {
    const auto id = profile.find("EmployeeId");
    client.employee_id = id != profile.end() ? std::optional<Json>(*id) : std::nullopt;
  }
  client.user_info = hide_secrets(std::move(profile), {}, password);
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
    take_session(*this, std::move(attempt), email, password);
    return true;
  }
  console_.print({{"Login failed.", Style::red}});
  console_.print({{"Debug: " + last_error, Style::dim}});
  return false;
}

}  // namespace korvani
