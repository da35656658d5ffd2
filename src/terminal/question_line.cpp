#include "terminal/question_line.h"

#include "terminal/escapes.h"

namespace korvani {

std::vector<Span> question_spans(std::string_view question) {
  return {{"? ", Style::green}, {std::string(question), Style::bold}};
}

std::string answered_line(const Console& console, std::string_view question,
                          std::string_view answer) {
  auto spans = question_spans(question);
  if (!answer.empty()) spans.push_back({std::string(" ").append(answer), Style::cyan});
  // Appended, not added: g++ 12 warns wrongly of overlapping copies in a chain of `+`.
  std::string line(escape::kEraseLine);
  line.append(console.render(spans)).push_back('\n');
  return line;
}

}  // namespace korvani
