/*
 * Reads the contract's hours and its weekdays from option text, and answers with a value or a
 * one-line failure that quotes the input. Hours are split at the slash into a number and a unit,
 * then held against the limit of that unit. Weekdays are split at commas, each item is read as a
 * day or a range, and the results are merged into one bit set. Names match in any case.
 */
#include "report/contract.h"

#include <charconv>
#include <optional>
#include <string>

#include "util/text.h"

namespace korvani {
namespace {

constexpr std::string_view kExpectForms =
    "use HOURS, HOURS/week or HOURS/day: 40, 37.5/week, 8/day";

constexpr std::string_view kWeekdayNames[] = {"monday", "tuesday",  "wednesday", "thursday",
                                              "friday", "saturday", "sunday"};

std::string bad_expect(std::string_view text, std::string_view why) {
  return "Invalid hours \"" + std::string(text) + "\" for --expect (" + std::string(why) + ").";
}

// Digits, with a point and more digits after them: no sign, exponent or "inf".
std::optional<double> decimal_number(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  // This check has to come before from_chars, whose default format would also take "1e2", "inf" or
  // a minus sign.
  if (!all_digits(whole) || !all_digits(fraction)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ContractUnit> unit_named(std::string_view name) {
  if (iequals(name, "week")) return ContractUnit::week;
  if (iequals(name, "day")) return ContractUnit::day;
  return std::nullopt;
}

// Monday 0 to Sunday 6, from three letters or the whole name.
std::optional<unsigned> weekday_index(std::string_view name) {
  for (unsigned i = 0; i < 7; ++i) {
    const std::string_view full = kWeekdayNames[i];
    if (iequals(name, full) || iequals(name, full.substr(0, 3))) return i;
  }
  return std::nullopt;
}

std::string bad_weekday(std::string_view name) {
  return "Unknown weekday \"" + std::string(name) +
         "\" for --workdays (use mon, tue, wed, thu, fri, sat, sun, joined by commas or as "
         "ranges: mon-fri, mon,wed-fri).";
}

// One item of the list: a day, or a range of days that may run over the week's end.
Result<WorkWeekdays> weekday_item(std::string_view item) {
  const auto dash = item.find('-');
  const std::string_view from_name = trim(item.substr(0, dash));
  // A single day is treated as a range that ends where it starts, so "wed" and "wed-wed" take the
  // same path.
  const std::string_view to_name =
      dash == std::string_view::npos ? from_name : trim(item.substr(dash + 1));
  const auto from = weekday_index(from_name);
  if (!from) return failure(bad_weekday(from_name));
  const auto to = weekday_index(to_name);
  if (!to) return failure(bad_weekday(to_name));
  WorkWeekdays days;
  // The end is tested after the day is set, so a range of one day sets one bit and the loop stops
  // within seven steps. The modulo carries a range past Sunday: "sat-tue" sets 5, 6, 0 and 1.
  for (unsigned i = *from;; i = (i + 1) % 7) {
    days.set(i);
    if (i == *to) break;
  }
  return days;
}

}  // namespace

bool works_on(const WorkWeekdays& days, std::chrono::weekday day) {
  // iso_encoding runs from Monday 1 to Sunday 7, one above the bit positions.
  return days.test(day.iso_encoding() - 1);
}

Result<ContractHours> parse_expect(std::string_view text) {
  const std::string_view given = trim(text);
  const auto slash = given.find('/');
  ContractHours contract;
  if (slash != std::string_view::npos) {
    const auto unit = unit_named(trim(given.substr(slash + 1)));
    if (!unit) return failure(bad_expect(given, kExpectForms));
    contract.per = *unit;
  }
  // Without a slash the count is npos, so substr takes the whole text and the unit keeps its
  // default of a week.
  const auto hours = decimal_number(trim(given.substr(0, slash)));
  if (!hours) return failure(bad_expect(given, kExpectForms));
  const bool weekly = contract.per == ContractUnit::week;
  // The limit follows the unit: "30" passes as hours a week, "30/day" is refused. The limit itself
  // is allowed.
  if (*hours > (weekly ? kMaxHoursPerWeek : kMaxHoursPerDay)) {
    return failure(bad_expect(given, weekly ? "a week has 168 hours" : "a day has 24 hours"));
  }
  contract.hours = *hours;
  return contract;
}

Result<WorkWeekdays> parse_workdays(std::string_view text) {
  WorkWeekdays days;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view item = trim(rest.substr(0, comma));
    // A trailing comma ends up here too: after "mon," the rest is empty, and so is the next item.
    if (item.empty()) {
      return failure("An empty item in --workdays \"" + std::string(text) +
                     "\" (name weekdays joined by commas: mon,wed-fri).");
    }
    const auto read = weekday_item(item);
    if (!read) return failure(read.error());
    // Items are merged, so repeated or overlapping days do no harm: "mon-wed,tue" is Monday to
    // Wednesday.
    days |= *read;
    if (comma == std::string_view::npos) return days;
    rest = rest.substr(comma + 1);
  }
}

}  // namespace korvani
