#pragma once
// The program's JSON value type and the "filled" test applied to service data.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace korvani {

// Objects keep their members in the order received.
using Json = nlohmann::ordered_json;

// True unless `value` is null, false, a zero number, "", [] or {}.
bool filled(const Json& value);
// The member `key` of `object` when `object` is an object that holds it and it is filled.
const Json* filled_member(const Json& object, std::string_view key);

// Equality of JSON values in which the order of an object's members does not matter, and
// numbers of different kinds (8 and 8.0) differ. `same_value_hash` agrees with it.
bool same_value(const Json& a, const Json& b);
std::size_t same_value_hash(const Json& value);

// `text` parsed as JSON, or no value when it is not valid JSON (trailing text included) or
// nests deeper than 512 levels. Never throws.
std::optional<Json> parse_json(std::string_view text);

}  // namespace korvani
