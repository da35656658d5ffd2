/*
 * Builds a JSON array of sample shift records as text, year by year, and keeps one finished array
 * per count.
 */
#include "shift_array.h"

#include <map>
#include <memory>

#include "sample_data.h"

namespace korvani::bench {

using namespace std::chrono;

ShiftArray shift_array(std::size_t count) {
  ShiftArray array{"[", 0, year(1971) / January / 1, year(1971) / January / 1};
  // A year at a time, so the records never sit in memory as one document.
  for (year y = year(1971); array.records < count; ++y) {
    for (const Json& record : sample::shifts_between(y / January / 1, y / December / 31)) {
      if (array.records == count) break;
      if (array.records++ > 0) array.text += ',';
      array.text += record.dump();
    }
    // The end of the last year begun, even if the count was reached earlier in it.
    array.last = y / December / 31;
  }
  array.text += ']';
  return array;
}

const ShiftArray& cached_shift_array(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<ShiftArray>> arrays;
  // A new count inserts a null pointer, filled below; returned references survive later
  // insertions.
  auto& array = arrays[count];
  if (!array) array = std::make_unique<ShiftArray>(shift_array(count));
  return *array;
}

}  // namespace korvani::bench
