// The table printer over arbitrary strings: the first byte is the width limit, the rest is
// split at newlines into the title and the cells of three columns.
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
  const auto lines = render_table(table, max_width);
  fuzz::require_harmless(lines);
  // Every line but the title has the same width, or the borders would not meet.
  int width = -1;
  for (std::size_t i = table.title.empty() ? 0 : 1; i < lines.size(); ++i) {
    int line_width = 0;
    for (const Span& span : lines[i]) line_width += display_width(span.text);
    if (width < 0) width = line_width;
    fuzz::require(line_width == width, "all table lines are as wide");
  }
  return 0;
}
