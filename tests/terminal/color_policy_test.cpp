/*
 * Checks color_allowed against a table of its three inputs: whether the output is a terminal, and
 * the values of NO_COLOR and TERM. Each of the three can refuse colour by itself, while an unset
 * TERM does not.
 */
#include <gtest/gtest.h>

#include "terminal/terminal_caps.h"

namespace korvani {
namespace {

struct ColorCase {
  bool is_tty;
  // Null means the variable is unset, as opposed to set but empty.
  const char* no_color;
  const char* term;
  bool expected;
};

TEST(ColorPolicy, ColourOnlyOnATerminalWithoutNoColorAndNotDumb) {
  const ColorCase cases[] = {
      {.is_tty = true, .no_color = nullptr, .term = "xterm-256color", .expected = true},
      {.is_tty = true,
       .no_color = "",
       .term = "xterm",
       .expected = true},  // an empty NO_COLOR does not count (no-color.org)
      {.is_tty = true, .no_color = nullptr, .term = nullptr, .expected = true},
      {.is_tty = true, .no_color = "1", .term = "xterm", .expected = false},
      {.is_tty = true,
       .no_color = "0",
       .term = "xterm",
       .expected = false},  // any non-empty value turns colour off
      {.is_tty = true, .no_color = nullptr, .term = "dumb", .expected = false},
      {.is_tty = true, .no_color = "", .term = "dumb", .expected = false},
      {.is_tty = false, .no_color = nullptr, .term = "xterm", .expected = false},
      {.is_tty = false, .no_color = "", .term = "xterm-256color", .expected = false},
  };
  for (const auto& c : cases) {
    // "(unset)" tells a null from an empty value in the failure message, where an empty value
    // prints as nothing.
    EXPECT_EQ(color_allowed(c.is_tty, c.no_color, c.term), c.expected)
        << "tty=" << c.is_tty << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)")
        << " TERM=" << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace korvani
