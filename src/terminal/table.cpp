#include "terminal/table.h"

#include <algorithm>
#include <string_view>

#include "terminal/cell_width.h"
#include "terminal/printable.h"

namespace korvani {
namespace {

// The borders and the mark of a cut cell.
struct Glyphs {
  std::string_view vertical, horizontal;
  std::string_view top[3], middle[3], bottom[3];  // left, between columns, right
  std::string_view ellipsis;
};
constexpr Glyphs kBoxGlyphs{"│", "─", {"┌", "┬", "┐"}, {"├", "┼", "┤"}, {"└", "┴", "┘"}, "…"};
constexpr Glyphs kAsciiGlyphs{"|", "-", {"+", "+", "+"}, {"+", "+", "+"}, {"+", "+", "+"}, "..."};

std::string repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// `text` (printable) in lines of at most `width` cells: broken at spaces where possible,
// otherwise between characters, never inside one.
std::vector<std::string> wrap(const std::string& text, int width) {
  if (display_width(text) <= width) return {text};
  std::vector<std::string> lines;
  std::string line;
  int used = 0;
  const auto flush = [&] {
    lines.push_back(std::move(line));
    line.clear();
    used = 0;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find(' ', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string_view word(text.data() + start, stop - start);
    start = stop + 1;
    if (word.empty()) continue;
    const int word_width = display_width(word);
    if (used > 0 && used + 1 + word_width <= width) {
      line.append(" ").append(word);
      used += 1 + word_width;
      continue;
    }
    if (used > 0) flush();
    if (word_width <= width) {
      line.assign(word);
      used = word_width;
      continue;
    }
    for (const Grapheme& c : split_graphemes(word)) {
      if (used > 0 && used + c.width > width) flush();
      line.append(c.bytes);
      used += c.width;
    }
  }
  if (used > 0 || lines.empty()) flush();
  return lines;
}

// No escape is longer than 6 bytes: a prefix of that many bytes a cell, ended on a character
// boundary, always holds as much as a cell can show.
std::string_view showable_prefix(std::string_view raw, int max_cells) {
  const std::size_t enough = static_cast<std::size_t>(std::max(max_cells, 0)) * 6 + 6;
  std::size_t end = std::min(raw.size(), enough);
  while (end < raw.size() && end > 0 && (static_cast<unsigned char>(raw[end]) & 0xC0) == 0x80) {
    --end;
  }
  return raw.substr(0, end);
}

// `raw` made printable and cut to `max_cells` cells, ending in the ellipsis when cut. Only a
// prefix is made printable, so a huge text costs no more than a short one.
std::string clipped_cell(std::string_view raw, int max_cells, std::string_view ellipsis) {
  const std::string_view prefix = showable_prefix(raw, max_cells);
  const std::string text = printable(prefix);
  if (prefix.size() == raw.size() && display_width(text) <= max_cells) return text;
  const int room = max_cells - display_width(ellipsis);
  return std::string(fit_prefix(text, room)).append(ellipsis);
}

std::vector<Span> border(const std::vector<int>& widths, const Glyphs& glyphs,
                         const std::string_view (&corners)[3]) {
  std::string line(corners[0]);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += corners[1];
    line += repeat(glyphs.horizontal, widths[i] + 2);
  }
  line += corners[2];
  return {{std::move(line), Style::plain}};
}

// The physical lines of one table row.
void add_row(std::vector<std::vector<Span>>& out, const std::vector<std::string>& texts,
             const std::vector<Column>& columns, const std::vector<int>& widths,
             const Glyphs& glyphs, const Style* style_override) {
  const std::size_t last = widths.size() - 1;
  const std::vector<std::string> last_lines = wrap(texts[last], widths[last]);
  const std::string bar(glyphs.vertical);
  for (std::size_t k = 0; k < last_lines.size(); ++k) {
    std::vector<Span> line;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      line.push_back({i == 0 ? bar + " " : " " + bar + " ", Style::plain});
      const std::string& text = i == last ? last_lines[k] : (k == 0 ? texts[i] : std::string());
      const std::string padding(
          static_cast<std::size_t>(std::max(0, widths[i] - display_width(text))), ' ');
      const Style style = style_override ? *style_override : columns[i].style;
      if (columns[i].align == Align::right) line.push_back({padding, Style::plain});
      line.push_back({text, style});
      if (columns[i].align == Align::left) line.push_back({padding, Style::plain});
    }
    line.push_back({" " + bar, Style::plain});
    std::erase_if(line, [](const Span& s) { return s.text.empty(); });
    out.push_back(std::move(line));
  }
}

// Each record as a block of "Header: value" lines, wrapped to `width`, a blank line between
// records: what a terminal too narrow for the columns can still show without cutting words.
void add_blocks(std::vector<std::vector<Span>>& out, const std::vector<std::string>& headers,
                const std::vector<std::vector<std::string>>& rows, const Table& table, int width) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out.push_back({});
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const std::string label = headers[i] + ": ";
      const int room = std::max(1, width - display_width(label));
      const std::vector<std::string> lines = wrap(rows[r][i], room);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<Span> line;
        if (k == 0) {
          line.push_back({label, table.header_style});
        } else {
          line.push_back({std::string(static_cast<std::size_t>(display_width(label)), ' ')});
        }
        line.push_back({lines[k], table.columns[i].style});
        out.push_back(std::move(line));
      }
    }
  }
}

}  // namespace

std::string cell_text(std::string_view raw, int max_cell_width) {
  const std::string_view prefix = showable_prefix(raw, max_cell_width);
  if (prefix.size() == raw.size()) return std::string(raw);
  // One character more than can show, so that the cell is still seen to be cut.
  std::size_t end = prefix.size() + 1;
  while (end < raw.size() && (static_cast<unsigned char>(raw[end]) & 0xC0) == 0x80) ++end;
  return std::string(raw.substr(0, end));
}

std::vector<std::vector<Span>> render_table(const Table& table, const TableLayout& layout) {
  std::vector<std::vector<Span>> out;
  const Glyphs& glyphs = layout.unicode ? kBoxGlyphs : kAsciiGlyphs;
  const std::size_t n = table.columns.size();
  const std::string title = printable(table.title);

  std::vector<std::string> headers;
  std::vector<int> widths;
  for (const Column& column : table.columns) {
    headers.push_back(printable(column.header));
    widths.push_back(display_width(headers.back()));
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.rows) {
    std::vector<std::string> cells(n);
    for (std::size_t i = 0; i < n && i < row.size(); ++i) {
      cells[i] = clipped_cell(row[i], layout.max_cell_width, glyphs.ellipsis);
      widths[i] = std::max(widths[i], display_width(cells[i]));
    }
    rows.push_back(std::move(cells));
  }

  if (n == 0) {
    if (!title.empty()) out.push_back({{title, Style::bold}});
    return out;
  }

  int total = 1;  // "│ a │ b │": each column adds its width and three cells
  for (int w : widths) total += w + 3;
  if (layout.max_width > 0 && total > layout.max_width) {
    const int natural = widths.back();
    const int fitted = natural - (total - layout.max_width);
    if (fitted < std::min(natural, kMinLastColumnWidth)) {
      if (!title.empty()) out.push_back({{title, Style::bold}});
      add_blocks(out, headers, rows, table, layout.max_width);
      return out;
    }
    widths.back() = fitted;
    total = layout.max_width;
  }

  if (!title.empty()) {
    const int pad = std::max(0, (total - display_width(title)) / 2);
    std::vector<Span> line;
    if (pad > 0) line.push_back({std::string(static_cast<std::size_t>(pad), ' '), Style::plain});
    line.push_back({title, Style::bold});
    out.push_back(std::move(line));
  }
  out.push_back(border(widths, glyphs, glyphs.top));
  add_row(out, headers, table.columns, widths, glyphs, &table.header_style);
  out.push_back(border(widths, glyphs, glyphs.middle));
  for (const auto& row : rows) add_row(out, row, table.columns, widths, glyphs, nullptr);
  out.push_back(border(widths, glyphs, glyphs.bottom));
  return out;
}

}  // namespace korvani
