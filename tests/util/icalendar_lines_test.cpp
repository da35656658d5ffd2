/*
 * Checks how calendar text is escaped and how long content lines are folded, with one table of
 * cases for each. Text cases go straight through text_value; folding cases go through append_line
 * into a buffer that is compared whole. Non-ASCII characters are spelled as bytes, since the fold
 * counts octets, not letters.
 */
#include "util/icalendar_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani::icalendar {
namespace {

using namespace std::string_literals;

TEST(IcalendarLines, TextValuesEscapeAndKeepTheStructureWhole) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Control characters vanish, tabs and line breaks apart; C2 9B goes as one character, so two
  // spaces remain around it. Bytes that are not UTF-8 give one EF BF BD each, hence three for the
  // surrogate. The s suffix keeps the NUL from ending its literal.
  const std::vector<Case> cases = {
      {.in = "Kitchen, late; 2\\3", .out = "Kitchen\\, late\\; 2\\\\3"},
      {.in = "C:\\new", .out = "C:\\\\new"},
      {.in = "a\r\nb\nc\rd\r\re", .out = "a\\nb\\nc\\nd\\n\\ne"},  // CR LF is one break
      {.in = "\n\r\n", .out = "\\n\\n"},
      {.in = "tab\tkept", .out = "tab\tkept"},
      {.in = "n\0u\x01l\x1b[31m\x7f\x1f!"s, .out = "nul[31m!"},
      {.in = "c1 \xc2\x9b gone", .out = "c1  gone"},
      {.in = "bad \xff\xc3 end \xc3", .out = "bad \xEF\xBF\xBD\xEF\xBF\xBD end \xEF\xBF\xBD"},
      {.in = "\xed\xa0\x80", .out = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {.in = "caf\xc3\xa9 \xf0\x9f\x98\x80:\"x\"", .out = "caf\xc3\xa9 \xf0\x9f\x98\x80:\"x\""},
      {.in = "", .out = ""},
  };
  for (const Case& c : cases) EXPECT_EQ(text_value(c.in), c.out) << c.in;
}

TEST(IcalendarLines, FoldsAtSeventyFiveOctetsNeverInsideACharacter) {
  const std::string emoji = "\xf0\x9f\x98\x80";  // four octets
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> physical;  // the lines written, without CR LF
  };
  // A character that would cross octet 75 moves whole to the next line: 73 letters and a
  // four-octet emoji make 77, so the cut falls at 73, while 71 and 4 make exactly 75 and stay
  // together. A continuation's leading space counts towards its own 75.
  const std::vector<Case> cases = {
      {.what = "short", .line = "UID:x", .physical = {"UID:x"}},
      {.what = "empty", .line = "", .physical = {""}},
      {.what = "exactly 75", .line = std::string(75, 'a'), .physical = {std::string(75, 'a')}},
      {.what = "76", .line = std::string(76, 'a'), .physical = {std::string(75, 'a'), " a"}},
      {.what = "continuations hold 74 after their space",
       .line = std::string(75 + 74 + 1, 'b'),
       .physical = {std::string(75, 'b'), " " + std::string(74, 'b'), " b"}},
      {.what = "emoji straddling octet 75",
       .line = std::string(73, 'c') + emoji + "d",
       .physical = {std::string(73, 'c'), " " + emoji + "d"}},
      {.what = "emoji ending at octet 75",
       .line = std::string(71, 'c') + emoji + "d",
       .physical = {std::string(71, 'c') + emoji, " d"}},
      {.what = "emoji straddling the second fold",
       .line = std::string(75 + 72, 'e') + emoji,
       .physical = {std::string(75, 'e'), " " + std::string(72, 'e'), " " + emoji}},
      {.what = "two-octet letters",
       .line = "X:" + std::string(72, 'f') + "\xc3\xa9g",
       .physical = {"X:" + std::string(72, 'f'), " \xc3\xa9g"}},
      {.what = "not UTF-8: cut at the bound all the same",
       .line = std::string(80, '\x80'),
       .physical = {std::string(75, '\x80'), " " + std::string(5, '\x80')}},
  };
  for (const Case& c : cases) {
    std::string expected;
    for (const std::string& line : c.physical) expected += line + "\r\n";
    // The buffer already holds a line, which must survive and must not count towards the fold.
    std::string out = "BEGIN:VEVENT\r\n";
    append_line(out, c.line);
    EXPECT_EQ(out, "BEGIN:VEVENT\r\n" + expected) << c.what;
  }
}

}  // namespace
}  // namespace korvani::icalendar
