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
#include "support/hostile_answers.h"
#include "support/no_escape.h"

namespace korvani::test {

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
  EXPECT_TRUE(no_escape_in(result.out));
  EXPECT_EQ(result.out.find("\xC2\x9B"), std::string::npos) << "a C1 CSI reached the output";
  return result;
}

}  // namespace korvani::test
