#pragma once
// The program's JSON value type and the "filled" test applied to service data.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvani {

// Objects keep their members in the order received.
using Json = nlohmann::ordered_json;

// True unless `value` is null, false, a zero number, "", [] or {}.
bool filled(const Json& value);
// The member `key` of `object` when `object` is an object that holds it and it is filled.
const Json* filled_member(const Json& object, std::string_view key);

// `text` parsed as JSON, or no value when it is not valid JSON (trailing text included) or
// nests deeper than 512 levels. Never throws.
std::optional<Json> parse_json(std::string_view text);

}  // namespace korvani
