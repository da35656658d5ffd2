#include "terminal/console.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "support/captured_console.h"

namespace korvani {
namespace {

// What a pty's other end received, up to the cursor shown again; the descriptor is closed.
std::string read_until_cursor_shown(int master) {
  std::string written;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
    written.append(buffer, static_cast<std::size_t>(n));
    if (written.find("\x1b[?25h") != std::string::npos) break;
  }
  close(master);
  return written;
}

using namespace test;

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
            "\x1b[?25l* working\r"         // cursor hidden, status drawn, back to its start
            "\r\x1b[Ja line\n* working\r"  // erased, the line whole, status redrawn
            "\r\x1b[J\x1b[?25h");          // erased, cursor shown
}

TEST(Console, AStatusLineWhoseSpinnerAloneChangesRewritesOnlyTheSpinner) {
  CapturedConsole out(/*color=*/false, /*terminal=*/true);
  Console& console = out.console();
  console.set_status_line({{"|"}, {" working"}});
  console.set_status_line({{"/"}, {" working"}});
  console.set_status_line({{"-"}, {" working 1/2"}});
  console.set_status_line({{"<>"}, {" working 1/2"}});
  console.clear_status_line();
  EXPECT_EQ(out.text(),
            "\x1b[?25l| working\r"
            "/\r"                       // the spinner alone, where it stands
            "\r\x1b[J- working 1/2\r"   // the message changed: all again
            "\r\x1b[J<> working 1/2\r"  // a spinner of another width: all again
            "\r\x1b[J\x1b[?25h");
}

// On a terminal: a narrower width draws the line again, cut to it, after an erase that does
// not depend on how the terminal rewrapped the old line; a wider one changes nothing.
TEST(Console, AStatusLineIsDrawnAgainForANarrowerWidth) {
  int master = -1, slave = -1;
  winsize size{.ws_row = 24, .ws_col = 40, .ws_xpixel = 0, .ws_ypixel = 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  std::FILE* terminal = fdopen(slave, "w");
  ASSERT_NE(terminal, nullptr);
  {
    Console console(terminal, false, true);
    const std::string message = " fetching work history from 2026-11-15";  // 38 cells
    console.set_status_line({{"|"}, {message}});
    console.set_status_line({{"/"}, {message}});
    size.ws_col = 20;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    console.set_status_line({{"-"}, {message}});
    console.set_status_line({{"\\"}, {message}});
    size.ws_col = 40;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    console.set_status_line({{"|"}, {message}});
    console.clear_status_line();
  }
  std::fclose(terminal);
  const std::string written = read_until_cursor_shown(master);
  EXPECT_EQ(written,
            "\x1b[?25l| fetching work history from 2026-11-15\r"  // 39 cells at 40 columns
            "/\r"
            "\r\x1b[J- fetching work his\r"  // 19 cells at 20 columns
            "\\\r"
            "|\r"  // wider again: still cut to the narrowest width it has met
            "\r\x1b[J\x1b[?25h");
}

// A status line with a counter: a narrow terminal shortens its text, ended by an ellipsis, and
// keeps the mark and the counter whole.
TEST(Console, ANarrowTerminalShortensTheStatusTextNeverItsCounter) {
  struct Case {
    unsigned short columns;
    const char* drawn;  // between the cursor hidden and the line's end
  };
  const Case cases[] = {
      {20, "| Fetching wo… 1/12"},
      {40, "| Fetching work history from 2025… 1/12"},
      {60, "| Fetching work history from 2025-12-19 to 2026-12-18… 1/12"},
      {100, "| Fetching work history from 2025-12-19 to 2026-12-18... 1/12"},
      {10, "| F… 1/12"},
      {7, "| 1/12"},  // no room for the text at all
      {5, "| 1/"},    // nor for the counter, which goes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    int master = -1, slave = -1;
    winsize size{.ws_row = 24, .ws_col = c.columns, .ws_xpixel = 0, .ws_ypixel = 0};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    std::FILE* terminal = fdopen(slave, "w");
    ASSERT_NE(terminal, nullptr);
    {
      Console console(terminal, false, true);
      console.set_status_line(
          {{"|"}, {" Fetching work history from 2025-12-19 to 2026-12-18..."}, {" 1/12"}},
          Console::StatusFit::keep_last);
      console.clear_status_line();
    }
    std::fclose(terminal);
    const std::string written = read_until_cursor_shown(master);
    EXPECT_EQ(written, std::string("\x1b[?25l") + c.drawn + "\r\r\x1b[J\x1b[?25h");
  }
}

// The console decides nothing about a write that failed: it keeps the reason for its owner,
// and goes on.
TEST(Console, AFailedWriteIsKeptWithItsReasonForItsOwner) {
  CapturedConsole fine;
  fine.console().print({{"a line"}});
  EXPECT_TRUE(fine.console().writable());
  EXPECT_EQ(fine.console().write_error(), 0);

  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  Console console(full, ConsoleOptions{});
  console.print({{"a line"}});
  EXPECT_FALSE(console.writable());
  EXPECT_EQ(console.write_error(), ENOSPC);
  console.write_raw("more");  // still tried, and the first reason kept
  EXPECT_EQ(console.write_error(), ENOSPC);
  std::fclose(full);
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
