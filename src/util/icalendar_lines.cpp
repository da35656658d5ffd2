/*
 * Prepares iCalendar text in two steps: text_value escapes a value, then append_line folds the
 * finished line by bytes.
 */
#include "util/icalendar_lines.h"

#include "util/utf8.h"

namespace korvani::icalendar {
namespace {

constexpr std::size_t kMaxOctets = 75;

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string text_value(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t from = pos;
    const char32_t cp = utf8::decode(value, pos);
    switch (cp) {
      case utf8::kInvalid:
        out += utf8::kReplacement;
        break;
      case U'\r':
        // Takes the LF of a CR LF pair too, so the pair yields one escaped break, not two.
        if (pos < value.size() && value[pos] == '\n') ++pos;
        out += "\\n";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\\':
      case U';':
      case U',':
        out += '\\';
        out += static_cast<char>(cp);
        break;
      default:
        if (cp == U'\t' || !utf8::is_control(cp)) out += value.substr(from, pos - from);
    }
  }
  return out;
}

void append_line(std::string& out, std::string_view line) {
  std::size_t room = kMaxOctets;
  while (line.size() > room) {
    // line[cut] is the first byte of the next piece, so the cut moves back while that byte would
    // continue a character.
    std::size_t cut = room;
    while (cut > 0 && continuation(line[cut])) --cut;
    // Only text that is not UTF-8 has no character start this close: cut it anyway.
    if (cut == 0) cut = room;
    out += line.substr(0, cut);
    out += "\r\n ";
    line.remove_prefix(cut);
    // The space that opens a continuation line counts towards its 75 octets, leaving 74.
    room = kMaxOctets - 1;
  }
  out += line;
  out += "\r\n";
}

}  // namespace korvani::icalendar
