#pragma once
// Styled lines as the plain text they show.

#include <string>
#include <vector>

#include "terminal/style.h"

namespace korvani::test {

inline std::string plain_line(const std::vector<Span>& line) {
  std::string text;
  for (const auto& span : line) text += span.text;
  return text;
}

inline std::vector<std::string> plain(const std::vector<std::vector<Span>>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(plain_line(line));
  return out;
}

}  // namespace korvani::test
