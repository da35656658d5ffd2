#include "terminal/printable.h"

#include <cstdio>

#include "util/utf8.h"

namespace korvani {
namespace {

// Characters that reorder or hide the text around them: a description holding them could
// show as other text than it is.
bool reorders_or_hides(char32_t cp) {
  return cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         cp == 0x2060 || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = utf8::decode(text, pos);
    if (cp == utf8::kInvalid) {
      out += utf8::kReplacement;
    } else if (utf8::is_control(cp) || reorders_or_hides(cp)) {
      // "\x1b" for C0 and DEL; "\u009b" for C1 (U+009B is CSI to some terminals) and the rest.
      char escape[16];
      const bool c0 = cp < 0x20 || cp == 0x7F;
      std::snprintf(escape, sizeof escape, c0 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(cp));
      out += escape;
    } else {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

}  // namespace korvani
