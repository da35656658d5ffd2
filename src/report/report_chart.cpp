/*
 * Draws report rows as horizontal bars, each line a list of styled spans. chart_rows takes labels
 * and hours from the report's rows, render_chart measures them all, fixes one Scale for the whole
 * chart and has bar_line draw each row against it, so that bars can be compared. chart_report sets
 * a title above them and the statistics below. The glyph set and the Scale must agree on the steps
 * in a cell, since bar_cells reads both.
 */
#include "report/report_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "report/report_table.h"

namespace korvani {
namespace {

// A cell filled one eighth to eight eighths, from the left.
constexpr std::array<std::string_view, 8> kEighths = {"▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};

struct Glyphs {
  int steps;  // parts a cell is drawn in
  std::string_view mark;
};

constexpr Glyphs kBlockGlyphs{8, "│"};
constexpr Glyphs kAsciiGlyphs{1, "|"};

// The bar's room in cells and the scale that fits the largest value into it.
struct Scale {
  int room = kMinBarRoom;
  double top = 1;
  int steps = 1;

  // `hours` in steps of a cell, rounded to the nearest.
  long long steps_of(double hours) const {
    // Written as a negation so that NaN ends here too, along with zero and negative hours.
    if (!(hours > 0)) return 0;
    // Capped at `top`, so the result never exceeds room * steps and bar_cells stays within its
    // cells. With room 40, top 8 and 8 steps a cell, 5.1 hours give 5.1 / 8 * 40 * 8 = 204 steps.
    return std::llround(std::min(hours, top) / top * room * steps);
  }
};

// steps_of divides by this, so it must be positive and finite: 1 stands in when no row has
// positive hours or one is infinite.
double largest_value(const std::vector<ChartRow>& rows) {
  double top = 0;
  for (const ChartRow& row : rows) {
    top = std::max(top, row.hours);
    if (row.expected) top = std::max(top, *row.expected);
  }
  return top > 0 && std::isfinite(top) ? top : 1;
}

// The cells of one bar, each a glyph or a space, `scale.room` of them.
std::vector<std::string_view> bar_cells(double hours, const Scale& scale, const Glyphs& glyphs) {
  std::vector<std::string_view> cells(static_cast<std::size_t>(scale.room), " ");
  const long long filled = scale.steps_of(hours);
  // 204 steps of 8 make 25 full cells and a part of 4, drawn as kEighths[3], the half block. A bar
  // that fills the room has no part, so `whole` is not used as an index past the end.
  const long long whole = filled / scale.steps;
  const long long part = filled % scale.steps;
  const std::string_view full = glyphs.steps == 1 ? "#" : kEighths.back();
  for (long long i = 0; i < whole; ++i) cells[static_cast<std::size_t>(i)] = full;
  if (part > 0)
    cells[static_cast<std::size_t>(whole)] = kEighths[static_cast<std::size_t>(part - 1)];
  return cells;
}

// Works on cells, not on a finished string, because a block glyph takes several bytes and a byte
// offset could split it.
std::string joined(const std::vector<std::string_view>& cells, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += cells[i];
  return out;
}

std::vector<Span> bar_line(const ChartRow& row, const Scale& scale, const Glyphs& glyphs,
                           std::size_t label_width, std::size_t figure_width, HoursFormat hours) {
  const std::vector<std::string_view> cells = bar_cells(row.hours, scale, glyphs);
  std::string label = row.label;
  label.resize(std::max(label.size(), label_width), ' ');
  const std::string figure = hours_text(row.hours, hours);
  std::vector<Span> line = {{label, Style::cyan}, {" "}};
  // One past the last cell means no mark: the first span then holds the whole bar.
  std::size_t mark = cells.size();
  if (row.expected) {
    const long long at = scale.steps_of(*row.expected);
    // The mark replaces the cell that holds the last step: 320 steps of 8 give (320 - 1) / 8 = 39,
    // the last of 40 cells, where 320 / 8 would fall past the end and lose the mark.
    mark = at == 0 ? 0 : static_cast<std::size_t>((at - 1) / scale.steps);
  }
  line.push_back({joined(cells, 0, mark), Style::green});
  if (mark < cells.size()) {
    line.push_back({std::string(glyphs.mark), Style::yellow});
    line.push_back({joined(cells, mark + 1, cells.size()), Style::green});
  }
  line.push_back({std::string(figure_width - std::min(figure_width, figure.size()) + 1, ' ')});
  line.push_back({figure});
  return line;
}

}  // namespace

std::vector<std::vector<Span>> render_chart(const std::vector<ChartRow>& rows,
                                            const ChartLayout& layout) {
  const Glyphs& glyphs = layout.unicode ? kBlockGlyphs : kAsciiGlyphs;
  // Labels and figures are ASCII: their bytes are their cells.
  std::size_t label_width = 0;
  std::size_t figure_width = 0;
  for (const ChartRow& row : rows) {
    label_width = std::max(label_width, row.label.size());
    figure_width = std::max(figure_width, hours_text(row.hours, layout.hours).size());
  }
  // The 2 are the space after the label and the one always before the figure: labels of 14 and
  // figures of 5 in a width of 80 leave 59. Signed, because a narrow width makes this negative;
  // kMinBarRoom then applies and the lines grow wider than the layout.
  const long long left =
      static_cast<long long>(layout.width) - static_cast<long long>(label_width + figure_width + 2);
  const Scale scale{.room = static_cast<int>(std::max<long long>(kMinBarRoom, left)),
                    .top = largest_value(rows),
                    .steps = glyphs.steps};
  std::vector<std::vector<Span>> lines;
  lines.reserve(rows.size());
  for (const ChartRow& row : rows) {
    lines.push_back(bar_line(row, scale, glyphs, label_width, figure_width, layout.hours));
  }
  return lines;
}

std::vector<ChartRow> chart_rows(const WorkDays& days, Grouping by, const Period& period,
                                 RowOrder order, const ExpectedHours* expected) {
  std::vector<ChartRow> rows;
  for (ReportRow& row : report_rows(days, by, period, order, expected)) {
    std::string label =
        by == Grouping::day ? date_cell(row.label, {.weekday = true}) : std::move(row.label);
    rows.push_back({.label = std::move(label), .hours = row.hours, .expected = row.expected});
  }
  return rows;
}

std::vector<std::vector<Span>> chart_report(const WorkDays& days, Grouping by, const Period& period,
                                            const ReportCoverage& coverage,
                                            const PlannedShifts& planned, const ChartLayout& layout,
                                            RowOrder order, const ExpectedHours* expected) {
  std::vector<std::vector<Span>> lines = {{{std::string(grouped_hours_title(by)), Style::bold}}};
  for (auto& line : render_chart(chart_rows(days, by, period, order, expected), layout)) {
    lines.push_back(std::move(line));
  }
  for (auto& line : report_statistics(days, period, coverage, planned, expected, layout.hours)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace korvani
