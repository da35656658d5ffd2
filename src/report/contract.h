#pragma once
// The hours a contract asks for and the weekdays they are worked on, as --expect and
// --workdays give them. Pure.

#include <bitset>
#include <chrono>
#include <string_view>

#include "util/result.h"

namespace korvani {

// What the contract's hours are counted per.
enum class ContractUnit { week, day };

struct ContractHours {
  double hours = 0;
  ContractUnit per = ContractUnit::week;
};

// The weekdays worked, one bit each, Monday at bit 0 to Sunday at bit 6.
using WorkWeekdays = std::bitset<7>;
inline const WorkWeekdays kMondayToFriday{0b0011111};

// Whether `days` hold the weekday of `date`.
bool works_on(const WorkWeekdays& days, std::chrono::weekday day);

struct Contract {
  ContractHours hours;
  WorkWeekdays workdays = kMondayToFriday;
};

// The most a contract may ask: every hour of the week, or of the day.
inline constexpr double kMaxHoursPerWeek = 168;
inline constexpr double kMaxHoursPerDay = 24;

// "40", "37.5/week" or "8/day" (the unit in any case, blanks around the whole allowed): a
// decimal number of hours from 0 to 168 a week or 24 a day, per week when no unit is given.
// Anything else is refused in one line that shows the accepted forms.
Result<ContractHours> parse_expect(std::string_view text);

// "mon-fri", "mon,wed-fri", "Sat-Tue" (a range may run over Sunday into Monday): weekday
// names in English, three letters or in full, in any case, joined by commas. An empty item or
// an unknown name is refused in one line.
Result<WorkWeekdays> parse_workdays(std::string_view text);

}  // namespace korvani
