#include "terminal/question_line.h"

#include "terminal/escapes.h"

namespace korvani {

std::vector<Span> question_spans(std::string_view question) {
  return {{"? ", Style::green}, {std::string(question), Style::bold}};
}

std::string answered_line(const Console& console, std::string_view question,
                          std::string_view answer) {
  auto spans = question_spans(question);
  if (!answer.empty()) spans.push_back({" " + std::string(answer), Style::cyan});
  return std::string(escape::kEraseLine) + console.render(spans) + "\n";
}

}  // namespace korvani
