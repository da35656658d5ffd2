#include "app/commands/command_period.h"

namespace korvani {

std::expected<Period, ExitStatus> command_period(const AskedPeriod& asked, LocalDateTime now,
                                                 Reach reach, Console& messages) {
  Result<Period> period = resolve_within_calendar(asked, now, reach);
  if (period) return *period;
  // No option can mend it, so no hint to the help follows.
  messages.print({{"korvani: " + period.error(), Style::red}});
  return std::unexpected(ExitStatus::usage);
}

}  // namespace korvani
