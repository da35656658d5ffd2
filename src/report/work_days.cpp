#include "report/work_days.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "client/service_date.h"

namespace korvani {

namespace {

using std::chrono::year_month_day;

const Json* first_filled(const Json& record, std::initializer_list<std::string_view> keys) {
  for (auto key : keys) {
    if (const Json* value = filled_member(record, key)) return value;
  }
  return nullptr;
}

bool has(const Json& record, std::string_view key) { return filled_member(record, key) != nullptr; }

// The hours of the report, kept summable: the magnitudes of all hours counted stay within a
// hair of a double's range (the hair covers the rounding of any order of adding), so every sum
// of them, a day's, a week's or the report's, stays finite. Hours past the room left read as
// no value, exactly as a number beyond a double's range does.
class HoursBudget {
 public:
  double room() const { return kRoom - used_; }
  void take(double hours) { used_ += std::abs(hours); }

 private:
  static constexpr double kRoom = std::numeric_limits<double>::max() * (1 - 0x1p-24);
  double used_ = 0;
};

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

struct CountedRecord {
  std::string day;
  double hours;
};

// Why a record does not count, where that matters to the user.
enum class Skipped { undated, other };

// Whether `record` shows work on a day within the bounds, and with how many hours. In short:
// an absent record never counts; hours come from the first filled hour member, else from the
// start and end times, and a positive ActualShift.Shift overrides them; a record counts when
// it has hours, a check-in, an actual start, a positive ActualShift, or a start time at all.
// Hours beyond `room` read as none.
std::optional<CountedRecord> count_record(const Json& record, year_month_day first,
                                          year_month_day last, double room, Skipped& skipped) {
  skipped = Skipped::other;
  const Json* date_member = first_filled(record, {"Date", "StartTime", "CheckInTime"});
  if (date_member == nullptr) return std::nullopt;
  auto date = parse_korvani_date(*date_member);
  if (!date) skipped = Skipped::undated;
  if (!date || date->date() < first || date->date() > last) return std::nullopt;
  bool absent = has(record, "IsAbsent");
  double hours = record_hours(record, room);
  bool worked = hours > 0 || has(record, "CheckInTime") || has(record, "ActualStartTime");
  if (auto shift = shift_override(record, room)) {
    worked = true;
    hours = *shift;
  }
  if (has(record, "StartTime") && !absent) worked = true;
  if (!worked || absent) return std::nullopt;
  return CountedRecord{date->text(), hours};
}

// The same shift with its members in another order is the same shift.
struct SameValueHash {
  std::size_t operator()(const Json* record) const { return same_value_hash(*record); }
};
struct SameValue {
  bool operator()(const Json* a, const Json* b) const { return same_value(*a, *b); }
};

Json description(const Json& record) {
  const Json* text = first_filled(record, {"ActualShiftText", "ActivityName", "DepartmentName"});
  return text != nullptr ? *text : Json("Worked");
}

}  // namespace

WorkDays build_work_days(const std::vector<Json>& records, year_month_day requested_start,
                         year_month_day requested_end, std::size_t* undated) {
  WorkDays days;
  std::size_t undated_count = 0;
  HoursBudget budget;
  std::unordered_set<const Json*, SameValueHash, SameValue> seen;
  for (const Json& record : records) {
    if (!record.is_object()) continue;
    Skipped skipped = Skipped::other;
    auto counted = count_record(record, requested_start, requested_end, budget.room(), skipped);
    const bool undated_record = !counted && skipped == Skipped::undated;
    // A shift that two calls both returned counts once, and is left out once.
    if ((!counted && !undated_record) || !seen.insert(&record).second) continue;
    if (undated_record) {
      ++undated_count;
      continue;
    }
    auto [entry, added] = days.try_emplace(counted->day);
    if (added) entry->second.text = description(record);
    budget.take(counted->hours);
    entry->second.hours += counted->hours;
  }
  if (undated != nullptr) *undated = undated_count;
  return days;
}

std::string day_text(const Json& text) {
  if (text.is_string()) return text.get<std::string>();
  return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace korvani
