/*
 * Renders small tables with render_table() and compares the lines, reduced to plain text, with
 * drawings of the expected result. worked_days() supplies the base table, and tests replace its
 * rows, title or a header before rendering under a maximum table width, a maximum cell width or
 * ASCII borders. Widths are counted in terminal cells, not bytes, so wide characters and escaped
 * control characters appear among the cells on purpose.
 */
#include "terminal/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/span_text.h"
#include "terminal/cell_width.h"
#include "terminal/printable.h"

namespace korvani {
namespace {

using namespace test;

Table worked_days() {
  Table table;
  table.title = "Worked";
  table.header_style = Style::bold_magenta;
  table.columns = {{"Date", Style::cyan, Align::left},
                   {"Hours", Style::green, Align::right},
                   {"Note", Style::plain, Align::left}};
  // Both notes take 11 cells by different routes: two wide characters plus seven narrow ones, and
  // "home" plus the seven characters of the escape. Measuring bytes or raw text would misalign the
  // right border.
  table.rows = {{"2024-05-01", "8.00", "日本 office"}, {"2024-05-02", "12.50", "home\x1b[2J"}};
  return table;
}

TEST(RenderTable, AlignsByDisplayWidthWithStylesAndBorders) {
  const auto lines = render_table(worked_days());
  // The title is centred over the table: 36 cells less 6 for "Worked" leaves 15 on the left.
  const std::vector<std::string> expected = {
      "               Worked",
      "┌────────────┬───────┬─────────────┐",
      "│ Date       │ Hours │ Note        │",
      "├────────────┼───────┼─────────────┤",
      "│ 2024-05-01 │  8.00 │ 日本 office │",
      "│ 2024-05-02 │ 12.50 │ home\\x1b[2J │",
      "└────────────┴───────┴─────────────┘",
  };
  EXPECT_EQ(plain(lines), expected);

  // The header row in one style, each column's cells in their column's own, down the rows.
  const auto style_of = [](const std::vector<Span>& line, const std::string& text) {
    // Matches a span's whole text, so a cell's padding has to be in spans of its own for the cell
    // to be found.
    for (const auto& span : line) {
      if (span.text == text) return span.style;
    }
    // ASSERT macros need a function returning void, so this records the failure and falls through
    // to a plain style.
    ADD_FAILURE() << "no span \"" << text << "\"";
    return Style::plain;
  };
  const Style header = style_of(lines[2], "Hours");
  const Style date = style_of(lines[4], "2024-05-01");
  const Style hours = style_of(lines[4], "8.00");
  EXPECT_EQ(style_of(lines[2], "Date"), header);
  EXPECT_EQ(style_of(lines[5], "2024-05-02"), date);
  EXPECT_EQ(style_of(lines[5], "12.50"), hours);
  // Only differences are checked, so the palette can change as long as header and columns stay
  // distinct.
  EXPECT_NE(header, date);
  EXPECT_NE(header, hours);
  EXPECT_NE(date, hours);
}

TEST(RenderTable, OnlyTheLastColumnWrapsToFitMaxWidth) {
  Table table = worked_days();
  table.rows = {{"2024-05-01", "8.00", "worked from home on the new 日本語 report"},
                {"2024-05-02", "12.50", "日本語日本語日本語日本語"}};
  // Borders and padding take 10 cells and the first two columns 15, leaving 15 for the note. "home
  // on the new" fills that exactly; seven wide characters take 14, and an eighth would not fit.
  const auto lines = plain(render_table(table, {.max_width = 40}));
  const std::vector<std::string> expected = {
      "                 Worked",
      "┌────────────┬───────┬─────────────────┐",
      "│ Date       │ Hours │ Note            │",
      "├────────────┼───────┼─────────────────┤",
      "│ 2024-05-01 │  8.00 │ worked from     │",
      "│            │       │ home on the new │",
      "│            │       │ 日本語 report   │",
      "│ 2024-05-02 │ 12.50 │ 日本語日本語日  │",
      "│            │       │ 本語日本語      │",
      "└────────────┴───────┴─────────────────┘",
  };
  EXPECT_EQ(lines, expected);
  for (const auto& line : lines) {
    EXPECT_LE(display_width(line), 40) << line;
    // printable() replaces broken UTF-8, so a line it leaves unchanged has no character split
    // between two lines.
    EXPECT_EQ(printable(line), line) << "a character was cut";
  }
}

TEST(RenderTable, CutsACellPastItsBoundWithAnEllipsis) {
  Table table = worked_days();
  const std::string huge(8u << 20, 'x');  // megabytes of one description
  table.rows = {{"2024-05-01", "8.00", huge},
                {"2024-05-02", "1.00", "日本語日本語"},
                {"2024-05-03", "2.00", "\x1b[2J\x1b[2J"},
                {"2024-05-04", "3.00", "exactly10!"}};
  const auto lines = plain(render_table(table, {.max_cell_width = 10}));
  // The ellipsis counts towards the bound: nine letters and one cell for it.
  EXPECT_EQ(lines[4], "│ 2024-05-01 │  8.00 │ xxxxxxxxx… │");
  EXPECT_EQ(lines[5], "│ 2024-05-02 │  1.00 │ 日本語日…  │");  // never half a character
  // The bound applies to the escaped text. The raw cell has only eight characters, but its escapes
  // take 14 cells.
  EXPECT_EQ(lines[6], "│ 2024-05-03 │  2.00 │ \\x1b[2J\\x… │");
  EXPECT_EQ(lines[7], "│ 2024-05-04 │  3.00 │ exactly10! │");
  // A row may hold only what a cell can show, and renders the same.
  for (auto& row : table.rows) row.back() = cell_text(row.back(), 10);
  EXPECT_LT(table.rows[0].back().size(), 100u);
  // Cells already shortened by cell_text() must keep their ellipsis and not be cut differently the
  // second time.
  EXPECT_EQ(plain(render_table(table, {.max_cell_width = 10})), lines);
}

// The report's table in terminals from narrow to wide: the last column wraps at spaces while it
// keeps kMinLastColumnWidth cells, and below that each record is a block of lines.
TEST(RenderTable, FitsEveryWidthWithoutBreakingWords) {
  Table table = worked_days();
  table.title = "Worked Days in Period";
  table.columns[2].header = "Details";
  table.rows = {{"2024-05-01", "8.00", "Front desk and the late inventory count"},
                {"2024-05-02", "12.50", "Training"}};
  // At 30 cells the last column would be left with 5, so records become blocks. Continuation lines
  // are indented by the nine cells of "Details: ", and a blank line separates records without
  // following the last.
  const std::vector<std::string> blocks = {
      "Worked Days in Period",
      "Date: 2024-05-01",
      "Hours: 8.00",
      "Details: Front desk and the",
      "         late inventory count",
      "",
      "Date: 2024-05-02",
      "Hours: 12.50",
      "Details: Training",
  };
  EXPECT_EQ(plain(render_table(table, {.max_width = 30})), blocks);
  // Blocks have no borders, so turning Unicode off changes nothing.
  EXPECT_EQ(plain(render_table(table, {.max_width = 30, .unicode = false})), blocks);
  const std::vector<std::string> narrow = {
      "      Worked Days in Period",        "+------------+-------+-----------+",
      "| Date       | Hours | Details   |", "+------------+-------+-----------+",
      "| 2024-05-01 |  8.00 | Front     |", "|            |       | desk and  |",
      "|            |       | the late  |", "|            |       | inventory |",
      "|            |       | count     |", "| 2024-05-02 | 12.50 | Training  |",
      "+------------+-------+-----------+",
  };
  // Here 34 - 25 leaves nine cells, just enough for "inventory".
  EXPECT_EQ(plain(render_table(table, {.max_width = 34, .unicode = false})), narrow);
  // Wider terminals: the same record on fewer lines, and never a line too wide.
  const std::pair<int, std::size_t> widths[] = {{34, 11}, {50, 8}, {160, 7}};
  for (const auto& [width, line_count] : widths) {
    const auto lines = plain(render_table(table, {.max_width = width}));
    EXPECT_EQ(lines.size(), line_count) << width;
    for (const auto& line : lines) EXPECT_LE(display_width(line), width) << line;
  }
}

}  // namespace
}  // namespace korvani
