// A command's data on its way out: exact into a file or a pipe, printable line by line on a
// terminal, where a CR LF line end is a line break and any other control character shows.

#include "app/commands/data_output.h"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_console.h"

namespace korvani {
namespace {

TEST(DataOutput, ATerminalShowsEachLineAndAPipeTakesTheBytesAsTheyAre) {
  struct Case {
    std::string data;
    std::string on_terminal;
  };
  const Case cases[] = {
      {.data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n",
       .on_terminal = "BEGIN:VCALENDAR\nVERSION:2.0\n"},
      {.data = "date,hours\n2026-03-10,7.50\n", .on_terminal = "date,hours\n2026-03-10,7.50\n"},
      // Only the CR right before a LF is a line end; one inside a line, or last, still shows.
      {.data = "a\rb\r\n", .on_terminal = "a\\x0db\n"},
      {.data = "a\r\r\n", .on_terminal = "a\\x0d\n"},
      {.data = "last\r", .on_terminal = "last\\x0d"},
      {.data = "\r\n\r\n", .on_terminal = "\n\n"},
      {.data = "x\x1b[2J\r\n", .on_terminal = "x\\x1b[2J\n"},
      {.data = "no line end", .on_terminal = "no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.data));
    test::CapturedConsole terminal(/*color=*/false, /*terminal=*/true);
    write_data(terminal.console(), c.data);
    EXPECT_EQ(terminal.text(), c.on_terminal);
    test::CapturedConsole pipe;
    write_data(pipe.console(), c.data);
    EXPECT_EQ(pipe.text(), c.data);
  }
}

}  // namespace
}  // namespace korvani
