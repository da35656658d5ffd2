#pragma once
// The program's JSON value type and the "filled" test applied to service data.

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korvani {

// Objects keep their members in the order received.
using Json = nlohmann::ordered_json;

// The values (member names counted) one answer of the service may hold: far above any real
// answer, far below what would exhaust memory once parsed.
inline constexpr std::size_t kMaxAnswerValues = 200'000;

// True unless `value` is null, false, a zero number, "", [] or {}.
bool filled(const Json& value);
// The member `key` of `object` when `object` is an object that holds it and it is filled.
const Json* filled_member(const Json& object, std::string_view key);

// Equality of JSON values in which the order of an object's members does not matter, and
// numbers of different kinds (8 and 8.0) differ; wide objects compare in n log n.
// `same_value_hash` agrees with it, and is keyed at random once per run, so that no one can
// choose values that share a hash.
bool same_value(const Json& a, const Json& b);
std::size_t same_value_hash(const Json& value);

// A parsed document, or why there is none: "not valid JSON" (trailing text, cut short,
// nested deeper than 512 levels), "more than {max} values" or "an object of more than 10000
// members".
struct ParsedJson {
  std::optional<Json> value;
  std::string error;
  std::size_t values = 0;  // values and member names counted, past `max_values` when refused
  std::size_t bytes = 0;   // the text parsed: longer than the input when repairs widened it
  bool too_wide = false;   // refused for an object of too many members
};

// `text` parsed as JSON, tolerant of single bad values so that one of them does not lose a
// whole answer: bytes that are not UTF-8 and lone surrogate escapes ("\ud800") in strings
// read as U+FFFD, and a number beyond the range of a double reads as null. Refused before
// parsing when it holds more than `max_values` values (member names counted), so that a
// small text cannot expand into a huge document, or an object of more than 10,000 members,
// which would take quadratic time to build. Never throws.
ParsedJson parse_json(std::string_view text,
                      std::size_t max_values = std::numeric_limits<std::size_t>::max());

}  // namespace korvani
