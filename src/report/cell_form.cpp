/*
 * Turns dates and hour figures into the text of report cells. Decimal figures go through
 * two_decimals and balance_text, while hours and minutes are built here, and balance_cell takes
 * its magnitude from hours_text and adds the sign itself. A date given as text is parsed and
 * handed to the overload for calendar dates, so both give the same form.
 */
#include "report/cell_form.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "report/expected_hours.h"
#include "util/calendar.h"
#include "util/text.h"

namespace korvani {
namespace {

// Past this many hours a count of minutes would outgrow what a double holds exactly.
constexpr double kMostHoursInMinutes = 1e12;

}  // namespace

std::string_view weekday_abbreviation(std::chrono::year_month_day date) {
  static constexpr std::array<std::string_view, 7> kNames = {"Sun", "Mon", "Tue", "Wed",
                                                             "Thu", "Fri", "Sat"};
  // c_encoding counts from Sunday as 0, which is why the table starts with "Sun".
  return kNames[std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()];
}

std::string hours_text(double hours, HoursFormat format) {
  if (format == HoursFormat::decimal || !std::isfinite(hours) ||
      std::abs(hours) > kMostHoursInMinutes) {
    return two_decimals(hours);
  }
  // Minutes are rounded once, from the whole figure: 7.999 hours are 480 minutes, "8:00".
  const long long minutes = std::llround(std::abs(hours) * 60);
  // The sign is written apart because -0.5 hours has 0 whole hours and must still read "-0:30";
  // -0.005 hours rounds to 0 minutes and gets none.
  const char* sign = hours < 0 && minutes != 0 ? "-" : "";
  return fmt::format("{}{}:{:02}", sign, minutes / 60, minutes % 60);
}

std::string balance_cell(double balance, HoursFormat format) {
  if (format == HoursFormat::decimal) return balance_text(balance);
  const std::string magnitude = hours_text(std::abs(balance), format);
  // Comparing with the text of zero keeps the sign off a balance that rounds to nothing: 0.005
  // hours stays "0:00".
  if (magnitude == hours_text(0, format)) return magnitude;
  return (balance < 0 ? "-" : "+") + magnitude;
}

std::string date_cell(std::chrono::year_month_day date, const CellForm& form) {
  if (!form.weekday) return date_text(date);
  return std::string(weekday_abbreviation(date)) + " " + date_text(date);
}

std::string date_cell(std::string_view date, const CellForm& form) {
  const auto parsed = parse_date_text(date);
  return parsed ? date_cell(*parsed, form) : std::string(date);
}

}  // namespace korvani
