#pragma once
// The one seam to the process environment.

#include <optional>
#include <string>

namespace korvani {

// The variable's value when it is set and not empty.
std::optional<std::string> filled_env(const char* name);

}  // namespace korvani
