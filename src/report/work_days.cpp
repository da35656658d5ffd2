#include "report/work_days.h"

#include "report/shift_record.h"

namespace korvani {

using std::chrono::year_month_day;

WorkDays build_work_days(const std::vector<Json>& records, year_month_day requested_start,
                         year_month_day requested_end, std::size_t* undated) {
  WorkDays days;
  std::size_t undated_count = 0;
  HoursBudget budget;
  SeenRecords seen;
  for (const Json& record : records) {
    const RecordReading reading =
        read_record(record, requested_start, requested_end, budget.room());
    const bool undated_record = reading.kind == RecordReading::Kind::undated;
    const bool counted = reading.kind == RecordReading::Kind::worked;
    // A shift that two calls both returned counts once, and is left out once.
    if ((!counted && !undated_record) || !seen.first_time(record)) continue;
    if (undated_record) {
      ++undated_count;
      continue;
    }
    auto [entry, added] = days.try_emplace(reading.date->text());
    if (added) entry->second.text = record_description(record);
    budget.take(reading.hours);
    entry->second.hours += reading.hours;
  }
  if (undated != nullptr) *undated = undated_count;
  return days;
}

std::string day_text(const Json& text) {
  if (text.is_string()) return text.get<std::string>();
  return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace korvani
