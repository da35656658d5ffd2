#pragma once
// Shift records solved to share one hash under an unkeyed order-blind hash, the kind the
// duplicate check once used: a sum over members of splitmix64's finaliser of
// (hash(name) * golden ratio + hash(value)), every step of which inverts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/json.h"

namespace korvani::test {

// That unkeyed hash, as it was.
std::uint64_t unkeyed_same_value_hash(const Json& value);

// `count` distinct records dated 2026-01-05, one hour each, all with one unkeyed hash:
// {"Date", "ActualShiftHours": 1, "A": i, "B": b(i)}, b solved for each i.
std::vector<Json> colliding_records(std::size_t count);

}  // namespace korvani::test
