#pragma once
// The check over output that nothing may steer the terminal in: no escape character (ESC)
// reached it, whatever the service or a file sent.

#include <gtest/gtest.h>

#include <string_view>

namespace korvani::test {

// Succeeds when `text` holds no ESC; otherwise says where the first one is.
inline ::testing::AssertionResult no_escape_in(std::string_view text) {
  const auto at = text.find('\x1b');
  if (at == std::string_view::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "an escape at byte " << at << " of:\n" << text;
}

}  // namespace korvani::test
