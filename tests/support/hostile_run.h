#pragma once
// End-to-end runs of the menu program against a hostile service, and the answers they use.
// Whatever the service does, a run must end on its own, without a crash, noise on standard
// error or an escape sequence in its output.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "support/end_to_end.h"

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

// A sign-in answer with the token, the first name "Ann" and then `members`.
inline std::string ann_answer(const std::string& members = "") {
  return token_answer(R"(,"FirstName":"Ann")" + members);
}

// Runs the program with `input` and checks what must hold whatever the service did.
inline ProgramResult run_against_hostile(std::map<std::string, std::string> env,
                                         std::string input) {
  ProgramResult result = run_korvani(
      {.env = std::move(env), .input = std::move(input), .timeout = std::chrono::seconds(60)});
  EXPECT_LT(result.status, 128) << "ended by a signal";
  EXPECT_EQ(result.err, "");  // no crash report, no library noise
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "an escape reached the output";
  EXPECT_EQ(result.out.find("\xC2\x9B"), std::string::npos) << "a C1 CSI reached the output";
  return result;
}

}  // namespace korvani::test
