#include "client/json.h"

#include <algorithm>
#include <functional>
#include <string>

namespace korvani {

namespace {

// Deeper nesting than any service sends; the writer and comparisons recurse, so a
// hostile body must not reach them.
constexpr int kMaxDepth = 512;

// Brackets within strings do not count. A scan of its own rather than a parser callback:
// the callback form re-walks an array for every object that ends in it (quadratic time on
// a long array of records).
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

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

std::size_t same_value_hash(const Json& value) {
  if (value.is_object()) {
    std::size_t hash = value.size();
    for (auto member = value.begin(); member != value.end(); ++member) {
      // A sum, so the members' order cannot change it.
      hash += std::hash<std::string>{}(member.key()) * 31 + same_value_hash(member.value());
    }
    return hash;
  }
  if (value.is_array()) {
    std::size_t hash = value.size();
    for (const Json& element : value) hash = hash * 1000003 + same_value_hash(element);
    return hash;
  }
  return std::hash<Json>{}(value) ^ static_cast<std::size_t>(value.type());
}

std::optional<Json> parse_json(std::string_view text) {
  if (nests_deeper_than(text, kMaxDepth)) return std::nullopt;
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace korvani
