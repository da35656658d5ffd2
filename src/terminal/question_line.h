#pragma once
// How a question looks while it is asked, and the line it leaves behind.

#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/style.h"

namespace korvani {

// "? {question}": the mark in green, the question in bold.
std::vector<Span> question_spans(std::string_view question);

// The line left once a question is over, replacing what was drawn on the current line: the
// question and its answer (in cyan), if any, and a line end.
std::string answered_line(const Console& console, std::string_view question,
                          std::string_view answer);

}  // namespace korvani
