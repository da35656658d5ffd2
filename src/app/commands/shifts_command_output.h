#pragma once
// `korvani shifts`' list: the period's records fetched as the report fetches them, one row
// each, written in one format to its own output.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/exit_status.h"
#include "app/session/service_session.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/shift_filter.h"
#include "report/shift_formats.h"
#include "terminal/console.h"
#include "util/json.h"

namespace korvani {

struct ShiftsCommandRequest {
  Period period;
  ShiftsFormat format = ShiftsFormat::table;
  StatusFilter statuses{};  // the rows listed; the statistics count them all
  RowOrder order = RowOrder::oldest_first;
  std::string zone = "UTC";  // the time zone the dates are read in, for JSON to name
  Instant now;               // tells worked from planned
  std::string account{};     // the account the calendar's UIDs carry, hashed (calendar_account)
};

// The account as the calendar's UIDs name it: its employee id when the sign-in gave one
// (a number and its text alike), else its e-mail in lower case.
std::string calendar_account(const std::optional<Json>& employee_id, std::string_view email);

// Fetches the period's records through `service` and writes the list to `output` alone; the
// status line, the failure lines, the yellow notes and the count of undated records go to
// `messages`. The rows are the records of the statuses asked for, in the order asked for; the
// table's statistics and JSON's absent days count every record of the period. No call
// delivered: nothing on `output`, and nothing_retrieved. No record listed: the format's empty
// form (nothing for the table) and a yellow note, which names the statuses asked for. Otherwise ok,
// or incomplete when a chunk failed, which the table and JSON also say; write_failed when `output`
// could not be written. `password` is hidden in the records like the session token.
ExitStatus print_shifts_command_output(ServiceSession& service, const ShiftsCommandRequest& request,
                                       std::string_view password, Console& messages,
                                       Console& output);

}  // namespace korvani
