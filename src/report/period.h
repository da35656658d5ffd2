#pragma once
// The period a report covers, computed from the user's choice and the current time.

#include <chrono>
#include <optional>
#include <string_view>

#include "client/calendar.h"

namespace korvani {

enum class PeriodChoice { last_365_days, last_30_days, this_month, this_year };

struct Period {
  LocalDateTime start;
  LocalDateTime end;
};

// Presets end at `now` and keep its time of day.
Period preset_period(PeriodChoice choice, LocalDateTime now);
// 00:00 of both dates.
Period custom_period(std::chrono::year_month_day start, std::chrono::year_month_day end);

}  // namespace korvani
