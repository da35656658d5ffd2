#pragma once
// The session with the Korvani service: sign-in, shift history and the employee id.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/client_reporter.h"
#include "client/shift_history.h"
#include "client/transport.h"
#include "util/calendar.h"
#include "util/json.h"
#include "util/result.h"

namespace korvani {

inline constexpr std::string_view BASE_URL = "https://api.korvani.com";

struct ClientSettings {
  std::string base_url{BASE_URL};
  RetrievalLimits limits{};
  // Every time-out, the sign-in's bound and every wait are multiplied by this: tests
  // shorten them.
  double time_scale = 1.0;
};

// What the client knows of its session: empty until a sign-in fills it.
struct ClientSession {
  std::optional<std::string> session_token{};
  std::optional<Json> user_info{};  // the profile; strings equal to the password read "[hidden]"
  std::optional<Json> employee_id{};
};

// What the period call is to a retrieval: a repeat of the chunks' records (the report's
// reading, which takes its one answer as it comes), or needed, as the only source of the
// records ahead of today.
enum class PeriodCall { as_a_repeat, needed };

class KorvaniClient {
 public:
  using Session = ClientSession;

  // The requests go over `transport`, which the caller made and which must outlive the
  // client; failures are told to `reporter`. `session` is where the client starts: empty for
  // the program, signed in already for a test.
  KorvaniClient(Transport& transport, ClientSettings settings, ClientReporter& reporter,
                Session session = {});
  KorvaniClient(const KorvaniClient&) = delete;
  KorvaniClient& operator=(const KorvaniClient&) = delete;

  const std::optional<std::string>& session_token() const { return session_.session_token; }
  const std::optional<Json>& user_info() const { return session_.user_info; }
  const std::optional<Json>& employee_id() const { return session_.employee_id; }

  // Tries the five sign-in addresses in order, 15 s each and 30 s in all; true once one
  // gave a session token. Stops at the first that refuses the credentials (401, 403) or
  // turns the sign-in away (429, with the wait it names), at one that gives no answer at all
  // (no connection, name or TLS failure, time-out), and when the 30 s are over. On failure
  // tells the reporter the outcome of the attempt that ended it. A token holding control
  // characters, or a token member that is not text, counts as none.
  bool login(const std::string& email, const std::string& password);

  // Every shift record of the period: the past-shifts chunks walking back from the end
  // date, then the period call, 30 s a call. No value (and no request, nor anything told)
  // without a token. The reporter hears the start with the calls planned, each call's end,
  // and the end. A chunk that delivers no records is told to the reporter as it happens, and
  // listed in the result; the period call is silent, its failure noted in the result. The
  // period call takes the chunks' 401 retry (the token in the query) only for `period_call`
  // needed, where its records are the only source of the shifts ahead. A busy service is
  // answered as busy_answer says; after two calls in a row that time out, or a busy service
  // that stops the retrieval, the calls left are not made: each such chunk fails ("not
  // asked: ..."), and so does the period call.
  std::optional<ShiftRetrieval> get_employee_actual_shifts(
      LocalDateTime start_date_dt, LocalDateTime end_date_dt,
      PeriodCall period_call = PeriodCall::as_a_repeat);

  // The employee id from the session, the profile or the overview endpoint; no value (and
  // no request) when none of them gives it or there is no token to ask with.
  std::optional<Json> get_employee_id();

 private:
  struct CallEnd;
  struct PatientGet;

  bool has_token() const;
  // `duration` times the settings' time_scale, at least a millisecond.
  std::chrono::milliseconds scaled(std::chrono::milliseconds duration) const;
  // One list of shifts at `url`, with the 401 retry when `token_retry`.
  CallEnd fetch_shift_list(const std::string& url, RetrievedShifts& shifts,
                           bool token_retry = true);
  // One GET of a retrieval, asked once more when a busy service asks for a short wait.
  PatientGet get_patiently(const std::string& url, const Headers& headers);

  ClientSettings settings_;
  ClientReporter& reporter_;
  Session session_;
  Transport& transport_;
};

}  // namespace korvani
