#pragma once
// The program's version, from the build's one definition (the project version in CMake).

#include <string_view>

namespace korvani {

// "0.1.0": what --version, the User-Agent and the package say.
std::string_view version();

}  // namespace korvani
