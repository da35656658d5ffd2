#include "terminal/cell_width.h"

#include <utf8proc.h>

#include "util/utf8.h"

namespace korvani {
namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;  // variation selector 16

bool regional_indicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// A byte that is not UTF-8 is shown as U+FFFD, one cell.
int codepoint_width(char32_t cp) {
  if (cp == utf8::kInvalid) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
}

// The width of a grapheme is its first code point's, except that the emoji presentation
// selector and a pair of regional indicators (a flag) make it two cells, as terminals draw them.
int cluster_width(char32_t first, char32_t cp, int width) {
  if (cp == kEmojiPresentation || (regional_indicator(first) && regional_indicator(cp))) return 2;
  return width;
}

}  // namespace

std::vector<Grapheme> split_graphemes(std::string_view text) {
  std::vector<Grapheme> graphemes;
  utf8proc_int32_t state = 0;
  char32_t previous = 0;
  char32_t first = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = utf8::decode(text, pos);
    // An invalid byte stands alone, like the U+FFFD it is shown as.
    const bool joins = !graphemes.empty() && cp != utf8::kInvalid && previous != utf8::kInvalid &&
                       !utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                         static_cast<utf8proc_int32_t>(cp), &state);
    if (joins) {
      Grapheme& last = graphemes.back();
      last.bytes = std::string_view(last.bytes.data(), last.bytes.size() + (pos - start));
      last.width = cluster_width(first, cp, last.width);
    } else {
      state = 0;
      first = cp;
      graphemes.push_back({text.substr(start, pos - start), codepoint_width(cp)});
    }
    previous = cp;
  }
  return graphemes;
}

int display_width(std::string_view text) {
  int width = 0;
  for (const Grapheme& g : split_graphemes(text)) width += g.width;
  return width;
}

std::string_view fit_prefix(std::string_view text, int cells) {
  std::size_t end = 0;
  int used = 0;
  for (const Grapheme& g : split_graphemes(text)) {
    if (used + g.width > cells) break;
    used += g.width;
    end = static_cast<std::size_t>(g.bytes.data() + g.bytes.size() - text.data());
  }
  return text.substr(0, end);
}

}  // namespace korvani
