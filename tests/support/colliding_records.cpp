#include "support/colliding_records.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace korvani::test {
namespace {

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t kMul1 = 0xbf58476d1ce4e5b9ULL;
constexpr std::uint64_t kMul2 = 0x94d049bb133111ebULL;

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= kMul1;
  x ^= x >> 27;
  x *= kMul2;
  x ^= x >> 31;
  return x;
}

// The inverse of an odd number modulo 2^64 (Newton's iteration doubles the correct bits).
std::uint64_t inverse(std::uint64_t odd) {
  std::uint64_t inv = odd;
  for (int i = 0; i < 5; ++i) inv *= 2 - odd * inv;
  return inv;
}

std::uint64_t undo_xor_shift(std::uint64_t y, int shift) {
  std::uint64_t x = y;
  for (int s = shift; s < 64; s += shift) x ^= y >> s;
  return x;
}

std::uint64_t unmix(std::uint64_t x) {
  x = undo_xor_shift(x, 31);
  x *= inverse(kMul2);
  x = undo_xor_shift(x, 27);
  x *= inverse(kMul1);
  return undo_xor_shift(x, 30);
}

std::uint64_t name_hash(const std::string& name) { return std::hash<std::string>{}(name); }

// nlohmann's hash of an unsigned number u is 6 ^ (u + 0x9e3779b9 + (6 << 6) + (6 >> 2)), 6
// being the type's number; the unsigned number whose hash is `hash`.
std::uint64_t unsigned_with_hash(std::uint64_t hash) {
  constexpr std::uint64_t kType = 6;
  return (hash ^ kType) - 0x9e3779b9ULL - (kType << 6) - (kType >> 2);
}

}  // namespace

std::uint64_t unkeyed_same_value_hash(const Json& value) {
  if (value.is_object()) {
    std::uint64_t hash = mix(value.size());
    for (auto member = value.begin(); member != value.end(); ++member) {
      hash += mix(name_hash(member.key()) * kGolden + unkeyed_same_value_hash(member.value()));
    }
    return hash;
  }
  if (value.is_array()) {
    std::uint64_t hash = mix(value.size());
    for (const Json& element : value) hash = mix(hash + unkeyed_same_value_hash(element));
    return hash;
  }
  return mix(std::hash<Json>{}(value) ^ static_cast<std::uint64_t>(value.type()));
}

std::vector<Json> colliding_records(std::size_t count) {
  // The terms of "A" and "B" always add up to one sum, so the records' sums are equal.
  constexpr std::uint64_t kSum = 0x2545f4914f6cdd1dULL;
  const auto term = [](const char* name, const Json& value) {
    return mix(name_hash(name) * kGolden + unkeyed_same_value_hash(value));
  };
  std::vector<Json> records;
  records.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Json a(i);
    const std::uint64_t b_value_hash = unmix(kSum - term("A", a)) - name_hash("B") * kGolden;
    const std::uint64_t b = unsigned_with_hash(unmix(b_value_hash) ^ 6);
    records.push_back(
        Json{{"Date", "2026-01-05T08:00:00"}, {"ActualShiftHours", 1}, {"A", a}, {"B", b}});
  }
  const std::uint64_t shared = unkeyed_same_value_hash(records.front());
  for (const Json& record : records) {
    if (unkeyed_same_value_hash(record) != shared) {
      throw std::logic_error("the solved records do not share the unkeyed hash");
    }
  }
  return records;
}

}  // namespace korvani::test
