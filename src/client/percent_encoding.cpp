/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several %XX groups.
 */
#include "client/percent_encoding.h"

#include "util/text.h"

namespace korvani {
namespace {

bool unreserved(char c) {
  return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (unreserved(c)) {
      out += c;
    } else {
      // Where char is signed, a byte such as 0xE9 would otherwise give a negative index into kHex.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace korvani
