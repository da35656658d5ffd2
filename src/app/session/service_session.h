#pragma once
// The service client and the reporter that shows what it tells on a console: made together
// where the work starts, over the transport the program's set-up made, and handed on as one.

#include <optional>
#include <utility>

#include "app/session/console_reporter.h"
#include "client/korvani_client.h"
#include "report/period.h"
#include "terminal/console.h"

namespace korvani {

class ServiceSession {
 public:
  // The client's requests go over `transport`, which must outlive the session; its failures
  // and progress show on `console`, a failed sign-in in `words`. `session` is where the
  // client starts: empty for the program, signed in for a test.
  ServiceSession(Transport& transport, ClientSettings settings, Console& console,
                 ConsoleReporter::SignInWords words = ConsoleReporter::SignInWords::menu,
                 KorvaniClient::Session session = {})
      : reporter_(console, words),
        client_(transport, std::move(settings), reporter_, std::move(session)) {}
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;

  KorvaniClient& client() { return client_; }

  // The period's shift records (see KorvaniClient::get_employee_actual_shifts), under a status
  // line that names the period.
  std::optional<ShiftRetrieval> retrieve(const Period& period,
                                         PeriodCall period_call = PeriodCall::as_a_repeat) {
    reporter_.next_retrieval(period);
    return client_.get_employee_actual_shifts(period.start, period.end, period_call);
  }

 private:
  ConsoleReporter reporter_;
  KorvaniClient client_;
};

}  // namespace korvani
