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

// Hours read so far, and whether a negative value was read as none on the way.
struct Hours {
  double value = 0;
  bool negative = false;
};

// From the start and end times, when both read; none when the end lies before the start.
Hours hours_between_times(const Json& record, double room) {
  const Json* start_member = filled_member(record, "StartTime");
  const Json* end_member = filled_member(record, "EndTime");
  if (start_member == nullptr || end_member == nullptr) return {};
  auto start = parse_korvani_date(*start_member);
  auto end = parse_korvani_date(*end_member);
  if (!start || !end) return {};
  const double hours = seconds_between(*start, *end) / 3600;
  if (hours < 0) return {.value = 0, .negative = true};
  return {.value = fits(hours, room) ? hours : 0};
}

// The hour members in their order of precedence (a negative one passed over as if not
// filled), else the start and end times.
Hours record_hours(const Json& record, double room) {
  Hours hours;
  for (const auto key : {"ActualShiftHours", "CheckInOutShiftHours", "Hours"}) {
    const Json* member = filled_member(record, key);
    if (member == nullptr) continue;
    const std::optional<double> value = hours_value(*member, room);
    if (value && *value < 0) {
      hours.negative = true;
      continue;
    }
    hours.value = value.value_or(0);
    break;
  }
  if (hours.value == 0) {
    const Hours between = hours_between_times(record, room);
    hours.value = between.value;
    hours.negative = hours.negative || between.negative;
  }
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
  auto [hours, negative] = record_hours(record, room);
  bool worked = hours > 0 || has(record, "CheckInTime") || has(record, "ActualStartTime");
  if (auto shift = shift_override(record, room)) {
    worked = true;
    hours = *shift;
    negative = false;  // what was read as none is not what counts
  }
  if (has(record, "StartTime") && !absent) worked = true;
  reading.kind = absent ? Kind::absent : worked ? Kind::worked : Kind::not_worked;
  if (reading.kind == Kind::worked) {
    reading.hours = hours;
    reading.negative = negative;
  }
  return reading;
}

const Json* record_text(const Json& record) {
  return first_filled(record, {"ActualShiftText", "ActivityName", "DepartmentName"});
}

}  // namespace korvani
