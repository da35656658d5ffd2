#include "app/env_file.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace korvani {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool valid_key(std::string_view key) {
  if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
  for (char c : key) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// A quoted value ends at its closing quote; an unquoted one at a " #" comment.
std::optional<std::string> read_value(std::string_view raw) {
  if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
    const auto close = raw.find(raw[0], 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (!trim(raw.substr(close + 1)).empty() && trim(raw.substr(close + 1))[0] != '#') {
      return std::nullopt;
    }
    return std::string(raw.substr(1, close - 1));
  }
  const auto comment = raw.find(" #");
  return std::string(trim(raw.substr(0, comment)));
}

std::optional<std::pair<std::string, std::string>> parse_line(std::string_view line) {
  line = trim(line);
  if (line.empty() || line[0] == '#') return std::nullopt;
  if (line.starts_with("export ")) line = trim(line.substr(7));
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto key = trim(line.substr(0, eq));
  if (!valid_key(key)) return std::nullopt;
  auto value = read_value(trim(line.substr(eq + 1)));
  if (!value) return std::nullopt;
  return std::pair{std::string(key), std::move(*value)};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_env_file(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> result;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (auto entry = parse_line(text.substr(0, end))) result.push_back(std::move(*entry));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

void load_env_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::ostringstream text;
  text << file.rdbuf();
  for (const auto& [key, value] : parse_env_file(text.str())) {
    setenv(key.c_str(), value.c_str(), /*overwrite=*/0);
  }
}

}  // namespace korvani
