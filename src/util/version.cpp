#include "util/version.h"

// Only this file sees the version, so that a new version rebuilds one file.
namespace korvani {

std::string_view version() { return KORVANI_VERSION; }

}  // namespace korvani
