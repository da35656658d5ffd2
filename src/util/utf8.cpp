/*
 * Decodes UTF-8 one code point at a time, and folds text onto one line on top of that decoder. A
 * bad byte moves the position by one, so a caller's loop goes on and picks up again at the next
 * byte.
 */
#include "util/utf8.h"

namespace korvani::utf8 {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// A line break or another control, which a one-line text cannot hold.
bool breaks_line(char32_t cp) { return is_control(cp) || cp == U'\u2028' || cp == U'\u2029'; }

}  // namespace

char32_t decode(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // allowed range of the second byte
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    ++pos;
    return kInvalid;
  }
  // The length is tested first, so that no byte past the end is read. The range lies within 0x80
  // to 0xBF, so it also proves the second byte a continuation.
  if (pos + length > text.size() || byte(pos + 1) < low || byte(pos + 1) > high) {
    ++pos;
    return kInvalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(byte(pos + i))) {
      ++pos;
      return kInvalid;
    }
    // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return cp;
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::string one_line(std::string_view text) {
  std::string line;
  std::string blanks;
  bool broken = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t from = pos;
    const char32_t cp = decode(text, pos);
    if (cp == U' ' || breaks_line(cp)) {
      if (cp == U' ') blanks += ' ';
      broken = broken || cp != U' ';
      continue;
    }
    // Blanks are written only once more text follows, which drops those at either end. "a \n b"
    // becomes "a b".
    if (!line.empty()) line += broken ? std::string(" ") : blanks;
    blanks.clear();
    broken = false;
    // Copies the source bytes rather than the code point, so undecodable ones survive.
    line += text.substr(from, pos - from);
  }
  return line;
}

}  // namespace korvani::utf8
