#pragma once
// How the report's rules read one shift record: its day, whether it is absent or shows work,
// and with how many hours.

#include <chrono>
#include <limits>
#include <optional>
#include <unordered_set>

#include "client/service_date.h"
#include "util/json.h"

namespace korvani {

// The hours of the report, kept summable: the magnitudes of all hours counted stay within a
// hair of a double's range (the hair covers the rounding of any order of adding), so every sum
// of them, a day's, a week's or the report's, stays finite. Hours past the room left read as
// no value, exactly as a number beyond a double's range does.
class HoursBudget {
 public:
  double room() const { return kRoom - used_; }
  void take(double hours);

 private:
  static constexpr double kRoom = std::numeric_limits<double>::max() * (1 - 0x1p-24);
  double used_ = 0;
};

struct RecordReading {
  enum class Kind {
    no_date,     // none of its date members is filled
    undated,     // its date member is filled but does not read
    outside,     // dated outside the bounds asked for: read no further
    absent,      // "IsAbsent" is filled: it never counts
    not_worked,  // none of the marks of work
    worked,      // the report counts it
  };
  Kind kind = Kind::no_date;
  std::optional<ServiceDate> date;  // the date it is filed under, unless no_date or undated
  double hours = 0;                 // the hours counted, for a worked record
  bool negative = false;  // a negative hour member or an end before the start was read as none
};

// `record` read by the report's rules: the date from the first filled of "Date", "StartTime",
// "CheckInTime"; absent when "IsAbsent" is filled; hours from the first filled hour member,
// else from the start and end times, a positive "ActualShift"."Shift" overriding them; worked
// when it has hours, a check-in, an actual start, a positive "ActualShift", or a start time.
// Hours are never negative: a negative hour member reads as none (the next one is tried) and
// an end before the start gives no hours, either marked `negative`. Hours beyond `room` read
// as none. A record that is no object has no date; one dated outside
// the inclusive bounds is outside, its other members not read.
RecordReading read_record(const Json& record, std::chrono::year_month_day first,
                          std::chrono::year_month_day last, double room);

// The report's duplicate check: records equal as JSON values (members in any order) are one
// shift, however many calls returned it. The records must outlive the set.
class SeenRecords {
 public:
  // Whether no record equal to `record` was seen before; remembers it.
  bool first_time(const Json& record) { return seen_.insert(&record).second; }

 private:
  struct Hash {
    std::size_t operator()(const Json* record) const { return same_value_hash(*record); }
  };
  struct Same {
    bool operator()(const Json* a, const Json* b) const { return same_value(*a, *b); }
  };
  std::unordered_set<const Json*, Hash, Same> seen_;
};

// The record's own text: the first filled of "ActualShiftText", "ActivityName",
// "DepartmentName"; null when none is.
const Json* record_text(const Json& record);

}  // namespace korvani
