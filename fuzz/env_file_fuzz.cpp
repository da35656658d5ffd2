// The .env reader over arbitrary text.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/process/env_file.h"
#include "fuzz_checks.h"

using namespace korvani;

// Holds what parse_env_file gives against the text it came from; a broken rule aborts inside
// require().
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const EnvAssignments parsed = parse_env_file(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (std::size_t i = 0; i < parsed.unread_lines.size(); ++i) {
    fuzz::require(parsed.unread_lines[i] >= 1 && parsed.unread_lines[i] <= lines,
                  "an unread line is a line of the file");
    // Strictly rising neighbours prove both the order and that no line is named twice.
    fuzz::require(i == 0 || parsed.unread_lines[i - 1] < parsed.unread_lines[i],
                  "unread lines are named once each, in order");
  }
  for (const auto& [key, value] : parsed.pairs) {
    // An empty key has to be refused here, as the loop below would pass it without a single check.
    fuzz::require(!key.empty() && (key[0] < '0' || key[0] > '9'), "a key starts with no digit");
    for (char c : key) {
      const bool word =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      fuzz::require(word, "a key is letters, digits and underscores");
    }
    fuzz::require(value.find('\n') == std::string::npos, "a value is on one line");
    // Escapes inside double quotes drop a backslash: the value is then no copy of the text.
    fuzz::require(
        text.find(value) != std::string_view::npos || text.find('\\') != std::string_view::npos,
        "a value is text of the file");
  }
  return 0;
}
