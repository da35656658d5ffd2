#pragma once
// The environment file: KEY=VALUE lines loaded before anything else.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvani {

// The assignments in `text`: blank lines and "#" comments skipped, an optional
// "export " prefix, values optionally in single or double quotes. Malformed lines are
// skipped.
std::vector<std::pair<std::string, std::string>> parse_env_file(std::string_view text);

// Loads `path` into the environment; variables already set win. A missing file is fine.
void load_env_file(const char* path);

}  // namespace korvani
