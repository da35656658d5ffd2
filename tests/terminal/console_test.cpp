#include "terminal/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvani {
namespace {

// A Console writing to memory.
class Captured {
 public:
  Captured() : file_(open_memstream(&data_, &size_)) {}
  ~Captured() {
    std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

TEST(Console, EscapesOnlyWithColourAndServerTextMadePrintable) {
  Captured plain_out;
  Console plain(plain_out.file(), false, false);
  plain.print({{"ok ", Style::bold_green}, {"evil\x1b]0;title\x07", Style::plain}});
  EXPECT_EQ(plain_out.text(), "ok evil\\x1b]0;title\\x07\n");

  Captured color_out;
  Console color(color_out.file(), true, true);
  color.print({{"ok", Style::bold_green}, {" and "}, {"no", Style::red}});
  EXPECT_EQ(color_out.text(), "\x1b[1;32mok\x1b[0m and \x1b[31mno\x1b[0m\n");
}

TEST(Console, LinesPrintedUnderAStatusLineAppearAboveIt) {
  Captured out;
  Console console(out.file(), false, true);
  console.set_status_line({{"* working"}});
  console.print({{"a line"}});
  console.clear_status_line();
  EXPECT_EQ(out.text(),
            "\x1b[?25l* working"          // cursor hidden, status drawn
            "\r\x1b[2Ka line\n* working"  // erased, the line whole, status redrawn
            "\r\x1b[2K\x1b[?25h");        // erased, cursor shown
}

TEST(Console, NothingOfAStatusLineWithoutATerminal) {
  Captured out;
  Console console(out.file(), false, false);
  console.set_status_line({{"* working"}});
  console.print({{"a line"}});
  console.clear_status_line();
  EXPECT_EQ(out.text(), "a line\n");
}

}  // namespace
}  // namespace korvani
