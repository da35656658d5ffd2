#include "terminal/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_console.h"

namespace korvani {
namespace {

using namespace testing;

TEST(Console, EscapesOnlyWithColourAndServerTextMadePrintable) {
  CapturedConsole plain;
  plain.console().print({{"ok ", Style::bold_green}, {"evil\x1b]0;title\x07", Style::plain}});
  EXPECT_EQ(plain.text(), "ok evil\\x1b]0;title\\x07\n");

  CapturedConsole color(/*color=*/true, /*terminal=*/true);
  color.console().print({{"ok", Style::bold_green}, {" and "}, {"no", Style::red}});
  EXPECT_EQ(color.text(), "\x1b[1;32mok\x1b[0m and \x1b[31mno\x1b[0m\n");
}

TEST(Console, LinesPrintedUnderAStatusLineAppearAboveIt) {
  CapturedConsole out(/*color=*/false, /*terminal=*/true);
  Console& console = out.console();
  console.set_status_line({{"* working"}});
  console.print({{"a line"}});
  console.clear_status_line();
  EXPECT_EQ(out.text(),
            "\x1b[?25l* working"          // cursor hidden, status drawn
            "\r\x1b[2Ka line\n* working"  // erased, the line whole, status redrawn
            "\r\x1b[2K\x1b[?25h");        // erased, cursor shown
}

TEST(Console, NothingOfAStatusLineWithoutATerminal) {
  CapturedConsole out;
  Console& console = out.console();
  console.set_status_line({{"* working"}});
  console.print({{"a line"}});
  console.clear_status_line();
  EXPECT_EQ(out.text(), "a line\n");
}

}  // namespace
}  // namespace korvani
