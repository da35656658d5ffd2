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
  std::optional<Json> user_info;  // strings equal to the password read "[hidden]"
  std::optional<Json> employee_id;

  // Tries the five sign-in addresses in order; true once one gave a session token.
  // On failure prints "Login failed." and the debug line of the last attempt. A token
  // holding control characters, or a token member that is not text, counts as none.
  bool login(const std::string& email, const std::string& password);

  // Every shift record of the period: the past-shifts chunks walking back from the
  // end date, then the period call. No value (and no request) without a token.
  // Defined in shift_history.cpp, as is get_employee_id.
  std::optional<std::vector<Json>> get_employee_actual_shifts(LocalDateTime start_date_dt,
                                                              LocalDateTime end_date_dt);

  // The employee id from the field, the profile or the overview endpoint; no value (and
  // no request) when none of them gives it or there is no token to ask with.
  std::optional<Json> get_employee_id();

 private:
  // One past-shifts chunk (with its 401 retry) appended to `all`; a failure prints its line.
  void fetch_past_shifts(const std::string& date, std::vector<Json>& all);
  // The period call; silent whatever happens.
  void fetch_period(LocalDateTime start, LocalDateTime end, std::vector<Json>& all);

  ClientSettings settings_;
  Console& console_;
  Http http_;
};

}  // namespace korvani
