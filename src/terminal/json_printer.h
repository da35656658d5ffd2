#pragma once
// Pretty-printing JSON for the terminal.

#include <vector>

#include "terminal/style.h"
#include "util/json.h"

namespace korvani {

// `value` indented by two spaces, members in the order received, coloured by kind
// (keys, strings, numbers, literals). Strings are made printable.
std::vector<std::vector<Span>> render_json(const Json& value);

}  // namespace korvani
