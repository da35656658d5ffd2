#include "app/commands/data_output.h"

#include <algorithm>
#include <string_view>

#include "terminal/printable.h"

namespace korvani {
namespace {

// Each line made printable on its own, so that the line breaks stay line breaks: a CR LF too
// (the calendar's line end), whose CR would otherwise show as "\x0d" at every line's end.
std::string printable_lines(std::string_view text) {
  std::string out;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    std::string_view line = text.substr(begin, end - begin);
    if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
    out += printable(line);
    if (end < text.size()) out += '\n';
    begin = end + 1;
  }
  return out;
}

}  // namespace

void write_data(Console& output, const std::string& text) {
  output.write_raw(output.is_terminal() ? printable_lines(text) : text);
}

}  // namespace korvani
