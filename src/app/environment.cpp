/*
 * Looks up environment variables so that one set to the empty string counts as not set.
 */
#include "app/environment.h"

#include <cstdlib>

namespace korvani {

std::optional<std::string> filled_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  // Copied at once, since a later change to the environment may invalidate getenv's pointer.
  return std::string(value);
}

}  // namespace korvani
