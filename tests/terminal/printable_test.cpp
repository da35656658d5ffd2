/*
 * Pins down what printable() does to text before it reaches a terminal: control, reordering and
 * invisible characters turn into backslash escapes, bytes that are not valid UTF-8 turn into
 * U+FFFD, and other text comes back byte for byte. Most tests compare literal input with literal
 * output. One walks the whole Unicode range instead and measures its escapes with display_width(),
 * tying the two functions together. No state is shared between tests.
 */
#include "terminal/printable.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/cell_width.h"

namespace korvani {
namespace {

TEST(Printable, ControlCharactersBecomeVisible) {
  EXPECT_EQ(printable("\x1b[31mred\x1b[0m"), "\\x1b[31mred\\x1b[0m");
  EXPECT_EQ(printable("a\nb\tc\rd\x07\x7f"), "a\\x0ab\\x09c\\x0dd\\x07\\x7f");
  // The length is passed because a plain literal would end at its NUL: seven bytes go in, three
  // before the NUL and three after.
  EXPECT_EQ(printable(std::string_view("nul\0end", 7)), "nul\\x00end");
  // C1 controls, encoded as UTF-8: U+009B is CSI on some terminals.
  EXPECT_EQ(printable("x\xc2\x9b"
                      "2J"),
            "x\\u009b2J");
}

TEST(Printable, CharactersThatReorderOrHideTextBecomeVisible) {
  // "invoice\u202egpj.exe" would show as "invoiceexe.jpg".
  EXPECT_EQ(printable("invoice\u202egpj.exe"), "invoice\\u202egpj.exe");
  EXPECT_EQ(printable("a\u061c\u200e\u200f\u202a\u202d\u2066\u2069b"),
            "a\\u061c\\u200e\\u200f\\u202a\\u202d\\u2066\\u2069b");
  EXPECT_EQ(printable("\ufeffzero\u200bwidth\u200c\u200d\u2060"),
            "\\ufeffzero\\u200bwidth\\u200c\\u200d\\u2060");
  // U+205F and U+2070 sit on either side of the escaped U+2060 to U+206F, and U+200A just before
  // U+200B, so a range widened by one at these ends fails here.
  EXPECT_EQ(printable("\u205f\u2070\u200a"), "\u205f\u2070\u200a");  // neighbours stay
}

TEST(Printable, InvisibleCharactersBecomeEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"tag characters", "flag\U000E0041\U000E007F", "flag\\U000e0041\\U000e007f"},
      {"tags not yet assigned", "\U000E0000\U000E0002\U000E0FFF",
       "\\U000e0000\\U000e0002\\U000e0fff"},
      {"invisible operators", "a\u2061b\u2062c\u2063d\u2064", "a\\u2061b\\u2062c\\u2063d\\u2064"},
      {"the soft hyphen", "pass\u00adword", "pass\\u00adword"},
      {"Hangul fillers", "\u3164\uFFA0\u115F\u1160", "\\u3164\\uffa0\\u115f\\u1160"},
      {"the Mongolian vowel separator", "a\u180Eb", "a\\u180eb"},
      {"variation selectors", "\u2269\uFE00 \u845B\U000E0100", "\u2269\\ufe00 \u845B\\U000e0100"},
      {"the line and paragraph separators", "one\u2028two\u2029", "one\\u2028two\\u2029"},
      {"deprecated format characters", "\u206A\u206F", "\\u206a\\u206f"},
      {"the combining grapheme joiner", "a\u034Fb", "a\\u034fb"},
      {"musical formatting characters", "\U0001D173", "\\U0001d173"},
      {"unassigned specials reserved as ignorable", "\uFFF0", "\\ufff0"},
      {"presentation selectors stay", "\u2764\uFE0F \u2764\uFE0E", "\u2764\uFE0F \u2764\uFE0E"},
      {"spaces and hyphens stay", "a\u00A0b\u2009c\u2010d", "a\u00A0b\u2009c\u2010d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printable(c.text), c.shown);
  }
}

// What a table or the line editor measures is what the terminal draws: an escape is plain
// ASCII, one cell a character.
TEST(Printable, EveryEscapeTakesOneCellACharacter) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates have no valid UTF-8 form. Encoded anyway they would come back as U+FFFD, not as
    // an escape, and fail the backslash check below.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string text;
    if (cp < 0x80) {
      text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+009B gives 0xC0 | 2 and 0x80 | 0x1B, the bytes C2 9B.
      text = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      text = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      // U+E0041 gives F3 A0 81 81: the top three bits, then three groups of six.
      text = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    const std::string shown = printable(text);
    // Characters left as they are may be wide or take no cell, so only changed text is measured.
    if (shown == text) continue;
    ASSERT_EQ(shown[0], '\\') << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(display_width(shown), static_cast<int>(shown.size()))
        << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(Printable, InvalidUtf8IsReplaced) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The literal is split because a hex escape takes every hex digit after it, and "b" is one.
  EXPECT_EQ(printable("a\xff"
                      "b"),
            "a" + fffd + "b");
  EXPECT_EQ(printable("\xc3"), fffd);                                        // truncated sequence
  EXPECT_EQ(printable("\xc0\xaf"), fffd + fffd);                             // overlong "/"
  EXPECT_EQ(printable("\xed\xa0\x80"), fffd + fffd + fffd);                  // a UTF-16 surrogate
  EXPECT_EQ(printable("\xf4\x90\x80\x80").find('\xf4'), std::string::npos);  // past U+10FFFF
}

TEST(Printable, PrintableTextIsUnchanged) {
  // The backslash in "a\\b" is not doubled. Escaping it would make a second pass change the first
  // pass's escapes, which the next check forbids.
  const std::string text = "Zoë Müller — 日本語 😀 e\xcc\x81 a\\b";
  EXPECT_EQ(printable(text), text);
  EXPECT_EQ(printable(printable("\x1b\xff")), printable("\x1b\xff"));  // idempotent
}

}  // namespace
}  // namespace korvani
