#pragma once
// The session with the Korvani service: sign-in, shift history and the employee id.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/client_reporter.h"
#include "client/curl_transport.h"
#include "client/shift_history.h"
#include "client/transport.h"
#include "util/calendar.h"
#include "util/json.h"
#include "util/result.h"

namespace korvani {

inline constexpr std::string_view BASE_URL = "https://api.korvani.com";

struct ClientSettings {
  std::string base_url{BASE_URL};
  HttpSettings http{};  // for the client's own CurlTransport
  RetrievalLimits limits{};
};

// What the client knows of its session: empty until a sign-in fills it.
struct ClientSession {
  std::optional<std::string> session_token{};
  std::optional<Json> user_info{};  // the profile; strings equal to the password read "[hidden]"
  std::optional<Json> employee_id{};
};

class KorvaniClient {
 public:
  using Session = ClientSession;

  // Failures are told to `reporter`. `session` is where the client starts: empty for the
  // program, signed in already for a test. The requests go over a CurlTransport of
  // `settings.http`, which opens libcurl only when the first one is sent.
  KorvaniClient(ClientSettings settings, ClientReporter& reporter, Session session = {});
  // The same over `transport`, which must outlive the client; `settings.http` is unused.
  KorvaniClient(Transport& transport, ClientSettings settings, ClientReporter& reporter,
                Session session = {});
  KorvaniClient(const KorvaniClient&) = delete;
  KorvaniClient& operator=(const KorvaniClient&) = delete;

  const std::optional<std::string>& session_token() const { return session_.session_token; }
  const std::optional<Json>& user_info() const { return session_.user_info; }
  const std::optional<Json>& employee_id() const { return session_.employee_id; }

  // Tries the five sign-in addresses in order; true once one gave a session token. Stops
  // at the first that refuses the credentials (401, 403) or gives no answer at all (no
  // connection, name or TLS failure, time-out). On failure tells the reporter the outcome of
  // the attempt that ended it. A token holding control characters, or a token member that
  // is not text, counts as none.
  bool login(const std::string& email, const std::string& password);

  // Every shift record of the period: the past-shifts chunks walking back from the end
  // date, then the period call. No value (and no request, nor anything told) without a
  // token. The reporter hears the start with the calls planned, each call's end, and the
  // end. A chunk that delivers no records is told to the reporter as it happens, and listed
  // in the result; the period call is silent.
  std::optional<ShiftRetrieval> get_employee_actual_shifts(LocalDateTime start_date_dt,
                                                           LocalDateTime end_date_dt);

  // The employee id from the session, the profile or the overview endpoint; no value (and
  // no request) when none of them gives it or there is no token to ask with.
  std::optional<Json> get_employee_id();

 private:
  bool has_token() const;
  // One past-shifts chunk, with its 401 retry: nothing when it delivered a list, else why not.
  Result<void> fetch_past_shifts(const std::string& date, RetrievedShifts& shifts);

  ClientSettings settings_;
  ClientReporter& reporter_;
  Session session_;
  std::unique_ptr<Transport> own_transport_;  // none when the caller gave one
  Transport& transport_;
};

}  // namespace korvani
