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

enum class Escapes { terminal, json };

void append_u(std::string& out, unsigned unit) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit);
  out += escape;
}

// Terminal: "\x1b" for C0 and DEL; "\u009b" for C1 (U+009B is CSI to some terminals) and the
// rest of the plane; "\U000e0041" beyond it. JSON: "\uXXXX" throughout, a surrogate pair
// beyond the plane.
void append_escape(std::string& out, char32_t cp, Escapes escapes) {
  const bool json = escapes == Escapes::json;
  if (cp <= 0xFFFF && (json || !(cp < 0x20 || cp == 0x7F))) return append_u(out, cp);
  if (json) {
    const char32_t above = cp - 0x10000;
    append_u(out, 0xD800 + (above >> 10));
    return append_u(out, 0xDC00 + (above & 0x3FF));
  }
  char escape[16];
  std::snprintf(escape, sizeof escape, cp <= 0xFFFF ? "\\x%02x" : "\\U%08x",
                static_cast<unsigned>(cp));
  out += escape;
}

std::string printable(std::string_view text, Escapes escapes) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = utf8::decode(text, pos);
    if (cp == utf8::kInvalid) {
      out += utf8::kReplacement;
    } else if (utf8::is_control(cp) || reorders_or_hides(cp)) {
      append_escape(out, cp, escapes);
    } else {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

}  // namespace

std::string printable(std::string_view text) { return printable(text, Escapes::terminal); }

std::string printable_json(std::string_view text) { return printable(text, Escapes::json); }

}  // namespace korvani
