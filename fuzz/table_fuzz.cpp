// The table printer over arbitrary strings: the first byte is the width limit, the rest is
// split at newlines into the title and the cells of three columns.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "terminal/cell_width.h"
#include "terminal/printable.h"
#include "terminal/table.h"

using namespace korvani;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int max_width = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> parts;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
    parts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  parts.emplace_back(rest);

  Table table{.title = parts[0],
              .header_style = Style::bold,
              .columns = {{"Date", Style::cyan, Align::left},
                          {"Hours", Style::plain, Align::right},
                          {"Details", Style::dim, Align::left}},
              .rows = {}};
  for (std::size_t i = 1; i < parts.size(); i += 3) {
    table.rows.emplace_back(
        parts.begin() + static_cast<std::ptrdiff_t>(i),
        parts.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, parts.size())));
  }
  const bool unicode = (data[0] & 1) == 0;
  const auto lines = render_table(table, {.max_width = max_width, .unicode = unicode});
  fuzz::require_harmless(lines);
  const std::size_t first = table.title.empty() ? 0 : 1;
  const bool blocks = first < lines.size() && !lines[first].empty() &&
                      lines[first][0].text.rfind(unicode ? "┌" : "+", 0) != 0;
  int width = -1;
  for (std::size_t i = first; i < lines.size(); ++i) {
    int line_width = 0;
    for (const Span& span : lines[i]) line_width += display_width(span.text);
    if (blocks) {
      // A block's line is no wider than the limit, or than its label and one character.
      const int label = lines[i].empty() ? 0 : display_width(lines[i][0].text);
      fuzz::require(max_width == 0 || line_width <= std::max(max_width, label + 2),
                    "a block's lines fit the width");
      continue;
    }
    // Every line of a table but the title is as wide, or the borders would not meet.
    if (width < 0) width = line_width;
    fuzz::require(line_width == width, "all table lines are as wide");
  }
  return 0;
}
