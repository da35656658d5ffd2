#pragma once
// The look at a JSON text that comes before parsing it: how deep it nests, how many values
// it holds, and the repairs that keep one bad value from losing the whole document.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvani {

inline constexpr int kMaxJsonDepth = 512;
// A shift record has a few dozen members; an object of many thousands would be read in
// quadratic time, since the objects keep their members in order and look them up one by one.
inline constexpr std::size_t kMaxObjectMembers = 10'000;

struct JsonScan {
  bool too_deep = false;                // nests deeper than kMaxJsonDepth
  bool too_many = false;                // holds more than the values allowed
  bool too_wide = false;                // has an object of more than kMaxObjectMembers members
  std::size_t values = 0;               // counted so far (all of them when complete)
  std::optional<std::string> repaired;  // the text to parse instead, when it needed repair
};

// Scans `text` once. Inside strings, bytes that are not UTF-8 become U+FFFD and a lone
// surrogate escape becomes "\ufffd"; a number of valid form whose value is beyond a double's
// range becomes null. Brackets inside strings do not count towards the depth. Every value and
// member name counts towards `max_values`; the colons of each object count its members. Whatever
// else is wrong is left for the parser.
JsonScan scan_json_text(std::string_view text, std::size_t max_values);

}  // namespace korvani
