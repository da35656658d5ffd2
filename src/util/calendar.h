#pragma once
// Plain local date-times (no zone) and the program's date text, YYYY-MM-DD.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace korvani {

// The first and the last date the program reads, asks the service for and writes: four-digit
// years, as date_text writes them and parse_date_text reads them.
inline constexpr std::chrono::year_month_day kFirstDate{std::chrono::year{1}, std::chrono::January,
                                                        std::chrono::day{1}};
inline constexpr std::chrono::year_month_day kLastDate{std::chrono::year{9999},
                                                       std::chrono::December, std::chrono::day{31}};

// A wall-clock date and time with no zone attached.
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

LocalDateTime make_local(std::chrono::year_month_day date, std::chrono::hours h = {},
                         std::chrono::minutes m = {}, std::chrono::seconds s = {});
std::chrono::year_month_day calendar_date(LocalDateTime t);

// The Monday that starts the ISO week holding `date`.
std::chrono::sys_days monday_of(std::chrono::year_month_day date);

// "YYYY-MM-DD".
std::string date_text(std::chrono::year_month_day date);
std::string date_text(LocalDateTime t);

// Exactly four-digit year (0001 or later), two-digit month and day, joined by hyphens,
// naming a real day.
std::optional<std::chrono::year_month_day> parse_date_text(std::string_view text);

}  // namespace korvani
