#pragma once
// Rendering a titled table with a header row, per-column style and alignment, and borders.

#include <string>
#include <string_view>
#include <vector>

#include "terminal/style.h"

namespace korvani {

enum class Align { left, right };

struct Column {
  std::string header;
  Style style = Style::plain;
  Align align = Align::left;
};

struct Table {
  std::string title;
  Style header_style = Style::bold;
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // cells are made printable when rendered
};

// The most cells of one cell's text that are shown; longer text ends in "…". A table is
// for reading: a description of megabytes would only bury the rows around it.
inline constexpr int kMaxCellWidth = 500;

// The narrowest the last column gets before the table gives way to one block a record: fewer
// cells a line would break most words.
inline constexpr int kMinLastColumnWidth = 8;

struct TableLayout {
  int max_width = 0;    // the terminal's columns; 0: no limit
  bool unicode = true;  // box-drawing borders and "…"; else "+", "-", "|" and "..."
  int max_cell_width = kMaxCellWidth;
};

// What of `raw` a cell can show: the whole text when it is short, else a prefix long enough to
// be shown cut, so that a table's rows need not hold megabytes.
std::string cell_text(std::string_view raw, int max_cell_width = kMaxCellWidth);

// The table as lines of styled spans, widths measured in terminal cells. When it would be
// wider than the layout's width, the last column is wrapped (at spaces where it can) to fit;
// when even that leaves it fewer than kMinLastColumnWidth cells, each record becomes a block
// of "Header: value" lines instead. Cell text past the layout's cell width is cut.
std::vector<std::vector<Span>> render_table(const Table& table, const TableLayout& layout = {});

}  // namespace korvani
