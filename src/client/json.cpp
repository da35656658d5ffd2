#include "client/json.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "client/json_scan.h"

namespace korvani {

bool filled(const Json& value) {
  using Type = Json::value_t;
  switch (value.type()) {
    case Type::boolean:
      return value.get<bool>();
    case Type::number_integer:
      return value.get<std::int64_t>() != 0;
    case Type::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Type::number_float:
      return value.get<double>() != 0.0;  // -0.0 too
    case Type::string:
      return !value.get_ref<const std::string&>().empty();
    case Type::array:
    case Type::object:
      return !value.empty();
    case Type::binary:
      return !value.get_binary().empty();
    case Type::null:
    case Type::discarded:
      return false;
  }
  return false;
}

const Json* filled_member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  if (it == object.end() || !filled(*it)) return nullptr;
  return &*it;
}

bool same_value(const Json& a, const Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto member = a.begin(); member != a.end(); ++member) {
      const auto other = b.find(member.key());
      if (other == b.end() || !same_value(member.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array()) return std::equal(a.begin(), a.end(), b.begin(), same_value);
  return a == b;
}

namespace {

// The finaliser of splitmix64: every input bit changes about half of the output bits, so
// sums of mixed values do not cancel the way sums of raw ones can.
std::size_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return static_cast<std::size_t>(x);
}

}  // namespace

std::size_t same_value_hash(const Json& value) {
  if (value.is_object()) {
    std::size_t hash = mix(value.size());
    for (auto member = value.begin(); member != value.end(); ++member) {
      // Each member mixed on its own, then summed: the members' order cannot change the sum,
      // and members that differ only in their values do not collide by construction.
      const std::size_t key = std::hash<std::string>{}(member.key());
      hash += mix(key * 0x9e3779b97f4a7c15ULL + same_value_hash(member.value()));
    }
    return hash;
  }
  if (value.is_array()) {
    std::size_t hash = mix(value.size());
    for (const Json& element : value) hash = mix(hash + same_value_hash(element));
    return hash;
  }
  return mix(std::hash<Json>{}(value) ^ static_cast<std::size_t>(value.type()));
}

ParsedJson parse_json(std::string_view text, std::size_t max_values) {
  // The writer and the comparisons recurse, so a hostile depth must not reach them; the
  // count keeps a small text from becoming a huge document.
  const JsonScan scan = scan_json_text(text, max_values);
  if (scan.too_many) {
    return {std::nullopt, "more than " + std::to_string(max_values) + " values", scan.values};
  }
  if (scan.too_deep) return {std::nullopt, "not valid JSON", scan.values};
  const std::string_view input = scan.repaired ? std::string_view(*scan.repaired) : text;
  Json parsed = Json::parse(input.begin(), input.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return {std::nullopt, "not valid JSON", scan.values, input.size()};
  return {std::move(parsed), {}, scan.values, input.size()};
}

}  // namespace korvani
