#include "terminal/printable.h"

#include <utf8proc.h>

#include <cstdio>

#include "util/utf8.h"

namespace korvani {
namespace {

// Characters that reorder the text around them or show as nothing: a description holding
// them could show as other text than it is. The default-ignorable code points (tags, invisible
// operators, the soft hyphen, fillers, variation selectors, bidirectional controls, zero-width
// characters) and the line and paragraph separators, which terminals draw in no agreed way.
bool reorders_or_hides(char32_t cp) {
  if (cp < 0xAD) return false;  // the soft hyphen is the first
  // The emoji and text presentation selectors only choose how the character before them looks.
  if (cp == 0xFE0E || cp == 0xFE0F) return false;
  if (cp == 0x2028 || cp == 0x2029) return true;
  // utf8proc marks only assigned code points; these ranges are ignorable whatever comes to
  // be assigned in them.
  if ((cp >= 0xE0000 && cp <= 0xE0FFF) || (cp >= 0xFFF0 && cp <= 0xFFF8)) return true;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->ignorable;
}

// "\x1b" for C0 and DEL; "\u009b" for C1 (U+009B is CSI to some terminals) and the rest of
// the plane; "\U000e0041" beyond it.
void append_escape(std::string& out, char32_t cp) {
  char escape[16];
  const char* format = cp < 0x20 || cp == 0x7F ? "\\x%02x" : cp <= 0xFFFF ? "\\u%04x" : "\\U%08x";
  std::snprintf(escape, sizeof escape, format, static_cast<unsigned>(cp));
  out += escape;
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
      append_escape(out, cp);
    } else {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

}  // namespace korvani
