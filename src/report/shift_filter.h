#pragma once
// Which rows of the shift list are shown: those of the statuses asked for.

#include <initializer_list>
#include <string>
#include <vector>

#include "report/shift_readings.h"

namespace korvani {

// A set of statuses: every status unless narrowed.
class StatusFilter {
 public:
  StatusFilter() = default;
  // Only `statuses`; none at all keeps every status, as no filter does.
  StatusFilter(std::initializer_list<ShiftStatus> statuses);

  // Adds `status` to the statuses kept; the first one narrows a filter that kept every status.
  void keep(ShiftStatus status);

  bool keeps(ShiftStatus status) const;
  // Whether some status is left out.
  bool narrowed() const { return kept_ != 0 && kept_ != kEvery; }

 private:
  static constexpr unsigned kEvery = 0b1111;
  unsigned kept_ = 0;  // none: every status
};

// The rows of `rows` whose status `filter` keeps, in their order.
std::vector<ShiftReading> filtered_shifts(std::vector<ShiftReading> rows, StatusFilter filter);

// "worked or planned": the statuses `filter` keeps, by name, in the order of ShiftStatus.
std::string kept_names(StatusFilter filter);

}  // namespace korvani
