#pragma once
// How the command's tables, chart and CSV write a date or a figure of hours: the weekday before
// a table's dates, and hours as decimals or as hours and minutes.

#include <chrono>
#include <string>
#include <string_view>

namespace korvani {

enum class HoursFormat { decimal, hm };

// "Mon": the English abbreviation of `date`'s weekday, whatever the locale.
std::string_view weekday_abbreviation(std::chrono::year_month_day date);

// `hours` as two_decimals writes them ("7.75"), or rounded to the nearest minute as "7:45"
// ("8:00" for 7.999, "-1:30" below zero); a figure too large for minutes keeps its decimals.
std::string hours_text(double hours, HoursFormat format);

// A balance of hours signed: as balance_text writes it ("+2.50", "-16.25", "0.00"), or in hours
// and minutes ("+2:30", "-0:15", "0:00").
std::string balance_cell(double balance, HoursFormat format);

// What a table's cells show.
struct CellForm {
  bool weekday = false;  // "Mon 2026-12-21" rather than "2026-12-21"
  HoursFormat hours = HoursFormat::decimal;
};

// "2026-12-21", or "Mon 2026-12-21" when `form` asks for the weekday.
std::string date_cell(std::chrono::year_month_day date, const CellForm& form);
// The same for a date as date_text writes it; any other text as it is.
std::string date_cell(std::string_view date, const CellForm& form);

}  // namespace korvani
