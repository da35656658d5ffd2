#pragma once
// Writing a command's data (CSV, JSON, iCalendar) to its output.

#include <string>

#include "terminal/console.h"

namespace korvani {

// `text` as it is to a file or a pipe; to a terminal only as printable text, line by line, so
// that control characters from the service are shown, not obeyed. There a line ends in a line
// break whether it ended in LF or CR LF; a CR anywhere else is shown.
void write_data(Console& output, const std::string& text);

}  // namespace korvani
