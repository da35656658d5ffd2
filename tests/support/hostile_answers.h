#pragma once
// Answers a hostile service gives: values nested past any sensible depth, records of more
// members than an object may have.

#include <cstddef>
#include <string>

namespace korvani::test {

// `inside` within `depth` nested arrays.
inline std::string nested(int depth, const std::string& inside = "") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

// A list of one record of `members` members: {"m0":0,"m1":0,…}.
inline std::string wide_record(int members) {
  std::string text = R"([{"m0":0)";
  for (int i = 1; i < members; ++i) text += ",\"m" + std::to_string(i) + "\":0";
  return text + "}]";
}

}  // namespace korvani::test
