#include "client/json.h"

#include <string>

namespace korvani {

namespace {

// Deeper nesting than any service sends; the writer and comparisons recurse, so a
// hostile body must not reach them.
constexpr int kMaxDepth = 512;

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

std::optional<Json> parse_json(std::string_view text) {
  bool too_deep = false;
  auto watch_depth = [&too_deep](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) too_deep = true;
    return true;
  };
  Json parsed = Json::parse(text.begin(), text.end(), watch_depth, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || too_deep) return std::nullopt;
  return parsed;
}

}  // namespace korvani
