// The .env reader over arbitrary text.
#include <cstdint>
#include <string_view>

#include "app/env_file.h"
#include "fuzz_checks.h"

using namespace korvani;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, value] : parse_env_file(text)) {
    fuzz::require(!key.empty() && (key[0] < '0' || key[0] > '9'), "a key starts with no digit");
    for (char c : key) {
      const bool word =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      fuzz::require(word, "a key is letters, digits and underscores");
    }
    fuzz::require(value.find('\n') == std::string::npos, "a value is on one line");
    fuzz::require(text.find(value) != std::string_view::npos, "a value is text of the file");
  }
  return 0;
}
