#include "util/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/json_builder.h"
#include "util/json_scan.h"
#include "util/keyed_hash.h"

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

namespace {

using Member = Json::object_t::value_type;

bool same_members_by_name(std::vector<const Member*> a, std::vector<const Member*> b);

// Objects of one size: usually their members come in the same order, and only the rest, from
// the first name out of step, is matched by name.
bool same_members(const Json& a, const Json& b) {
  const auto& x = a.get_ref<const Json::object_t&>();
  const auto& y = b.get_ref<const Json::object_t&>();
  auto in_a = x.begin();
  auto in_b = y.begin();
  for (; in_a != x.end() && in_a->first == in_b->first; ++in_a, ++in_b) {
    if (!same_value(in_a->second, in_b->second)) return false;
  }
  if (in_a == x.end()) return true;
  std::vector<const Member*> rest_a;
  std::vector<const Member*> rest_b;
  rest_a.reserve(static_cast<std::size_t>(x.end() - in_a));
  rest_b.reserve(static_cast<std::size_t>(x.end() - in_a));
  for (; in_a != x.end(); ++in_a, ++in_b) {
    rest_a.push_back(&*in_a);
    rest_b.push_back(&*in_b);
  }
  return same_members_by_name(std::move(rest_a), std::move(rest_b));
}

// Sorted by name, so that a wide object in another order costs n log n, not n².
bool same_members_by_name(std::vector<const Member*> a, std::vector<const Member*> b) {
  const auto by_name = [](const Member* l, const Member* r) { return l->first < r->first; };
  std::sort(a.begin(), a.end(), by_name);
  std::sort(b.begin(), b.end(), by_name);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i]->first != b[i]->first || !same_value(a[i]->second, b[i]->second)) return false;
  }
  return true;
}

std::uint64_t tag(Json::value_t type) { return static_cast<std::uint64_t>(type); }

template <typename Number>
std::uint64_t number_hash(Json::value_t type, Number number) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  return keyed_hash(tag(type), std::string_view(bytes, sizeof bytes));
}

}  // namespace

bool same_value(const Json& a, const Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) return same_members(a, b);
  if (a.is_array()) return std::equal(a.begin(), a.end(), b.begin(), same_value);
  return a == b;
}

// Every step is keyed, so that records cannot be chosen to share a hash: the duplicate check
// stays linear whatever the service sends.
std::size_t same_value_hash(const Json& value) {
  using Type = Json::value_t;
  const Type type = value.type();
  switch (type) {
    case Type::object: {
      // Each member hashed on its own, then summed: the members' order cannot change the sum.
      std::uint64_t hash = number_hash(type, std::uint64_t{value.size()});
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
        hash += keyed_hash(same_value_hash(member), name);
      }
      return hash;
    }
    case Type::array: {
      std::uint64_t hash = number_hash(type, std::uint64_t{value.size()});
      for (const Json& element : value) {
        const std::uint64_t element_hash = same_value_hash(element);
        hash = keyed_hash(hash, std::string_view(reinterpret_cast<const char*>(&element_hash),
                                                 sizeof element_hash));
      }
      return hash;
    }
    case Type::string:
      return keyed_hash(tag(type), value.get_ref<const std::string&>());
    case Type::number_integer:
      return number_hash(type, value.get<std::int64_t>());
    case Type::number_unsigned:
      return number_hash(type, value.get<std::uint64_t>());
    case Type::number_float: {
      const double number = value.get<double>();
      return number_hash(type, number == 0 ? 0.0 : number);  // -0.0 equals 0.0
    }
    case Type::boolean:
      return number_hash(type, std::uint64_t{value.get<bool>()});
    case Type::binary: {
      const auto& bytes = value.get_binary();
      return keyed_hash(
          tag(type), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Type::null:
    case Type::discarded:
      break;
  }
  return keyed_hash(tag(type), {});
}

ParsedJson parse_json(std::string_view text, std::size_t max_values) {
  // The writer and the comparisons recurse, so a hostile depth must not reach them; the
  // count keeps a small text from becoming a huge document.
  const JsonScan scan = scan_json_text(text, max_values);
  if (scan.too_many) {
    return {std::nullopt, "more than " + std::to_string(max_values) + " values", scan.values};
  }
  if (scan.too_wide) {
    return {std::nullopt, fmt::format("an object of more than {} members", kMaxObjectMembers),
            scan.values, 0, true};
  }
  if (scan.too_deep) return {std::nullopt, "not valid JSON", scan.values};
  const std::string_view input = scan.repaired ? std::string_view(*scan.repaired) : text;
  std::optional<Json> parsed = build_json(input);
  if (!parsed) return {std::nullopt, "not valid JSON", scan.values, input.size()};
  return {std::move(parsed), {}, scan.values, input.size()};
}

}  // namespace korvani
