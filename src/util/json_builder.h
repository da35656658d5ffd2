#pragma once
// Building the program's JSON values from text in time linear in the text, however many
// members an object has.

#include <optional>
#include <string_view>

#include "util/json.h"

namespace korvani {

// `text` as one JSON value, or no value when it is not exactly one. Objects keep their
// members in the order received; a repeated member name keeps its first place and takes the
// last value, as nlohmann's own parser does. A wide object's names are indexed (with a
// keyed hash) while it is built, where the parser's own objects search their members one by
// one for every name added. Never throws.
std::optional<Json> build_json(std::string_view text);

}  // namespace korvani
