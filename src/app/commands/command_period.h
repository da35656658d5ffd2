#pragma once
// The period a command for scripts covers, fixed from the clock before anything is sent.

#include <expected>

#include "app/exit_status.h"
#include "report/period.h"
#include "terminal/console.h"

namespace korvani {

// The period of `asked` at `now` (resolve_within_calendar), or the usage status once one red line
// on `messages` has said why the calendar cannot hold it.
std::expected<Period, ExitStatus> command_period(const AskedPeriod& asked, LocalDateTime now,
                                                 Reach reach, Console& messages);

}  // namespace korvani
