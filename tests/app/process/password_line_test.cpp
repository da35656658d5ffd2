// The one rule by which --password-stdin and the password command's output give a password.

#include "app/process/password_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/messages.h"

namespace korvani {
namespace {

using namespace test::message;

using namespace std::string_literals;

TEST(PasswordLine, IsTheFirstLineWithoutItsLineEndWithinTheLimitAndWithoutNul) {
  struct Case {
    std::string input;
    PasswordLine password;
    std::size_t read;  // bytes the stream reader takes from its input
  };
  const auto refused = [](PasswordFault fault) { return std::unexpected(fault); };
  const std::string crs16(16, '\r');
  // With a limit of 4 bytes.
  const Case cases[] = {
      {"pw\n", "pw", 3},
      {"pw\r\n", "pw", 4},
      {"pw\r\r\n", "pw", 5},
      {"pw", "pw", 2},  // no line end: to the end of the input
      {"pw\r", "pw", 3},
      {"p w\nnext\n", "p w", 4},
      {"p\rw\n", "p\rw", 4},  // a CR inside is the password's own
      {"\n", refused(PasswordFault::none_given), 1},
      {"\r\n", refused(PasswordFault::none_given), 2},
      {"", refused(PasswordFault::none_given), 0},
      {"abcd\n", "abcd", 5},
      {"abcd\r\n", "abcd", 6},
      {"abcd" + crs16 + "\n", "abcd", 21},
      {"abcd", "abcd", 4},
      {"abcde\n", refused(PasswordFault::too_long), 5},
      {"abcde", refused(PasswordFault::too_long), 5},
      {"abcd\rx\n", refused(PasswordFault::too_long), 6},
      {"abcd" + crs16 + "\r\n", refused(PasswordFault::too_long), 21},
      {std::string(100, 'x') + "\n", refused(PasswordFault::too_long), 5},
      {"p\0w\n"s, refused(PasswordFault::nul_byte), 2},
      {"\0"s, refused(PasswordFault::nul_byte), 1},
      {"pw\r\0\n"s, refused(PasswordFault::nul_byte), 4},
      {"pw\nx\0\n"s, "pw", 3},  // past the first line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    std::istringstream in(c.input);
    EXPECT_EQ(read_password_line(in, 4), c.password);
    in.clear();
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(c.read));
    // The same from pieces as a pipe gives them.
    PasswordLineReader whole(4);
    whole.take(c.input);
    EXPECT_EQ(whole.result(), c.password);
    PasswordLineReader split(4);
    for (const char byte : c.input) split.take(std::string_view(&byte, 1));
    EXPECT_EQ(split.result(), c.password);
  }
}

TEST(PasswordLine, TakesSixtyFourKiBAndNoMore) {
  std::istringstream exact(std::string(kMaxPasswordBytes, 'p') + "\r\n");
  EXPECT_EQ(read_password_line(exact)->size(), kMaxPasswordBytes);
  std::istringstream over(std::string(kMaxPasswordBytes + 1, 'p'));
  EXPECT_EQ(read_password_line(over), std::unexpected(PasswordFault::too_long));
}

TEST(PasswordLine, IsRefusedInTheSameWordsWhereverItCameFrom) {
  EXPECT_EQ(password_fault_words(PasswordFault::too_long, "in its output"), kPasswordTooLong);
  EXPECT_EQ(password_fault_words(PasswordFault::nul_byte, "on standard input"), kPasswordHasNul);
  EXPECT_EQ(password_fault_words(PasswordFault::none_given, "on standard input"),
            "no password on standard input");
}

}  // namespace
}  // namespace korvani
