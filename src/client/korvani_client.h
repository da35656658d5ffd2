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

// What one retrieval keeps at most, whatever the service sends: a bound passed fails only
// the call that passes it.
struct RetrievalLimits {
  std::size_t answer_values = kMaxAnswerValues;  // values in one answer
  std::size_t report_values = 500'000;           // values kept by one retrieval
  std::size_t report_bytes = 32u << 20;          // answer text kept by one retrieval
};

struct ClientSettings {
  std::string base_url{BASE_URL};
  HttpSettings http;
  RetrievalLimits limits{};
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
  // end date, then the period call. No value (and no request) without a token. A chunk
  // that delivers no records prints "Failed to fetch chunk at {date}: {why}"; the period
  // call is silent. Defined in shift_history.cpp, as is get_employee_id.
  std::optional<std::vector<Json>> get_employee_actual_shifts(LocalDateTime start_date_dt,
                                                              LocalDateTime end_date_dt);
  // The chunks of the last retrieval that delivered no records.
  std::size_t failed_chunks() const { return failed_chunks_; }

  // The employee id from the field, the profile or the overview endpoint; no value (and
  // no request) when none of them gives it or there is no token to ask with.
  std::optional<Json> get_employee_id();

 private:
  struct Retrieval;
  // One past-shifts chunk (with its 401 retry) added to `retrieval`; a failure prints its line.
  void fetch_past_shifts(const std::string& date, Retrieval& retrieval);
  // The period call; silent whatever happens.
  void fetch_period(LocalDateTime start, LocalDateTime end, Retrieval& retrieval);

  ClientSettings settings_;
  Console& console_;
  Http http_;
  std::size_t failed_chunks_ = 0;
};

}  // namespace korvani
