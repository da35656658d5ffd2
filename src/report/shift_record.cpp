#include "report/shift_record.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvani {
namespace {

const Json* first_filled(const Json& record, std::initializer_list<std::string_view> keys) {
  for (auto key : keys) {
    if (const Json* value = filled_member(record, key)) return value;
  }
  return nullptr;
}

bool has(const Json& record, std::string_view key) { return filled_member(record, key) != nullptr; }

// Whether `hours` fits the room left; a NaN or an infinity never does.
bool fits(double hours, double room) { return std::abs(hours) <= room; }

// A JSON number, or text that is exactly a finite decimal number ("7.5"), within `room`.
std::optional<double> hours_value(const Json& value, double room) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!fits(number, room)) return std::nullopt;
  return number;
}

// From the start and end times, when both read.
double hours_between_times(const Json& record, double room) {
  const Json* start_member = filled_member(record, "StartTime");
  const Json* end_member = filled_member(record, "EndTime");
  if (start_member == nullptr || end_member == nullptr) return 0;
  auto start = parse_korvani_date(*start_member);
  auto end = parse_korvani_date(*end_member);
  if (!start || !end) return 0;
  const double hours = seconds_between(*start, *end) / 3600;
  return fits(hours, room) ? hours : 0;
}

// The hour members in their order of precedence, else the start and end times.
double record_hours(const Json& record, double room) {
  const Json* member = first_filled(record, {"ActualShiftHours", "CheckInOutShiftHours", "Hours"});
  double hours = member != nullptr ? hours_value(*member, room).value_or(0) : 0;
  if (hours == 0) hours = hours_between_times(record, room);
  return hours;
}

// The "Shift" of an "ActualShift" object when it is a number above 0.
std::optional<double> shift_override(const Json& record, double room) {
  const Json* actual = filled_member(record, "ActualShift");
  const Json* shift = actual != nullptr ? filled_member(*actual, "Shift") : nullptr;
  if (shift == nullptr || !shift->is_number()) return std::nullopt;
  double hours = shift->get<double>();
  if (!(hours > 0) || !fits(hours, room)) return std::nullopt;
  return hours;
}

}  // namespace

void HoursBudget::take(double hours) { used_ += std::abs(hours); }

RecordReading read_record(const Json& record, std::chrono::year_month_day first,
                          std::chrono::year_month_day last, double room) {
  using Kind = RecordReading::Kind;
  RecordReading reading;
  if (!record.is_object()) return reading;
  const Json* date_member = first_filled(record, {"Date", "StartTime", "CheckInTime"});
  if (date_member == nullptr) return reading;
  reading.date = parse_korvani_date(*date_member);
  if (!reading.date) {
    reading.kind = Kind::undated;
    return reading;
  }
  if (reading.date->date() < first || reading.date->date() > last) {
    reading.kind = Kind::outside;
    return reading;
  }
  const bool absent = has(record, "IsAbsent");
  double hours = record_hours(record, room);
  bool worked = hours > 0 || has(record, "CheckInTime") || has(record, "ActualStartTime");
  if (auto shift = shift_override(record, room)) {
    worked = true;
    hours = *shift;
  }
  if (has(record, "StartTime") && !absent) worked = true;
  reading.kind = absent ? Kind::absent : worked ? Kind::worked : Kind::not_worked;
  if (reading.kind == Kind::worked) reading.hours = hours;
  return reading;
}

const Json* record_text(const Json& record) {
  return first_filled(record, {"ActualShiftText", "ActivityName", "DepartmentName"});
}

Json record_description(const Json& record) {
  const Json* text = record_text(record);
  return text != nullptr ? *text : Json("Worked");
}

}  // namespace korvani
