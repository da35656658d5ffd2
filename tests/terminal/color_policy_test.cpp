#include <gtest/gtest.h>

#include "terminal/terminal_caps.h"

namespace korvani {
namespace {

struct ColorCase {
  bool is_tty;
  const char* no_color;
  const char* term;
  bool expected;
};

TEST(ColorPolicy, ColourOnlyOnATerminalWithoutNoColorAndNotDumb) {
  const ColorCase cases[] = {
      {true, nullptr, "xterm-256color", true},
      {true, "", "xterm", true},  // an empty NO_COLOR does not count (no-color.org)
      {true, nullptr, nullptr, true},
      {true, "1", "xterm", false},
      {true, "0", "xterm", false},  // any non-empty value turns colour off
      {true, nullptr, "dumb", false},
      {true, "", "dumb", false},
      {false, nullptr, "xterm", false},
      {false, "", "xterm-256color", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(color_allowed(c.is_tty, c.no_color, c.term), c.expected)
        << "tty=" << c.is_tty << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)")
        << " TERM=" << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace korvani
