/*
 * Holds the wanted statuses as one bit each, and filters shift rows and lists names by asking
 * keeps() about a status. No bit set means every status passes, so a default filter removes no row
 * and names all four.
 */
#include "report/shift_filter.h"

#include <string_view>

namespace korvani {
namespace {

unsigned bit(ShiftStatus status) { return 1u << static_cast<unsigned>(status); }

}  // namespace

StatusFilter::StatusFilter(std::initializer_list<ShiftStatus> statuses) {
  for (const ShiftStatus status : statuses) keep(status);
}

void StatusFilter::keep(ShiftStatus status) { kept_ |= bit(status); }

bool StatusFilter::keeps(ShiftStatus status) const {
  return kept_ == 0 || (kept_ & bit(status)) != 0;
}

std::vector<ShiftReading> filtered_shifts(std::vector<ShiftReading> rows, StatusFilter filter) {
  std::erase_if(rows, [&](const ShiftReading& row) { return !filter.keeps(row.status); });
  return rows;
}

std::string kept_names(StatusFilter filter) {
  std::vector<std::string_view> names;
  for (const ShiftStatus status :
       {ShiftStatus::worked, ShiftStatus::planned, ShiftStatus::absent, ShiftStatus::not_worked}) {
    if (filter.keeps(status)) names.push_back(status_name(status));
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names give "worked, planned or absent": the last gap takes " or ", the ones before it
    // a comma.
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace korvani
