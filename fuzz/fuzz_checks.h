#pragma once
// What every fuzz target may use: failing loudly on a broken rule, and the rule for text
// that reaches a terminal.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/style.h"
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

}  // namespace korvani::fuzz
