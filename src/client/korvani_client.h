#pragma once
// The session with the Korvani service: sign-in, shift history and the employee id.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/calendar.h"
#include "client/http.h"
#include "client/json.h"
#include "terminal/console.h"

namespace korvani {

inline constexpr std::string_view BASE_URL = "https://api.korvani.com";

struct ClientSettings {
  std::string base_url{BASE_URL};
  HttpSettings http;
};

class KorvaniClient {
 public:
  // Failure lines (sign-in, chunk) are printed through `console`.
  KorvaniClient(ClientSettings settings, Console& console);

  std::optional<std::string> session_token;
  std::optional<Json> user_info;
  std::optional<Json> employee_id;

  // Tries the five sign-in addresses in order; true once one gave a session token.
  // On failure prints "Login failed." and the debug line of the last attempt.
  bool login(const std::string& email, const std::string& password);

  // Every shift record of the period: the past-shifts chunks walking back from the
  // end date, then the period call. No value (and no request) without a token.
  std::optional<std::vector<Json>> get_employee_actual_shifts(LocalDateTime start_date_dt,
                                                              LocalDateTime end_date_dt);

  // The employee id from the field, the profile or the overview endpoint.
  std::optional<Json> get_employee_id();

 private:
  ClientSettings settings_;
  Console& console_;
  Http http_;
};

}  // namespace korvani
