#pragma once
// What every fuzz target may use: failing loudly on a broken rule, and the rule for text
// that reaches a terminal.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "terminal/style.h"
#include "util/json.h"
#include "util/utf8.h"

namespace korvani::fuzz {

// libFuzzer keeps the input of any abort as a finding.
inline void require(bool ok, const char* rule) {
  if (ok) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

// Valid UTF-8 without a control character (C0, DEL, C1): nothing a terminal would act on.
inline bool harmless(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = utf8::decode(text, pos);
    if (cp == utf8::kInvalid || utf8::is_control(cp)) return false;
  }
  return true;
}

inline void require_harmless(const std::vector<std::vector<Span>>& lines) {
  for (const auto& line : lines) {
    for (const Span& span : line) require(harmless(span.text), "printed text is harmless");
  }
}

// The input read as the service's answer: the records of a JSON list, or one value as the
// only record; none when it is no JSON.
inline std::optional<std::vector<Json>> records_of(const std::uint8_t* data, std::size_t size) {
  const auto json = parse_json(std::string_view(reinterpret_cast<const char*>(data), size)).value;
  if (!json) return std::nullopt;
  if (!json->is_array()) return std::vector<Json>{*json};
  return std::vector<Json>(json->begin(), json->end());
}

}  // namespace korvani::fuzz
