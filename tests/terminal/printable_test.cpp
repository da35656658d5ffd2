#include "terminal/printable.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

TEST(Printable, ControlCharactersBecomeVisible) {
  EXPECT_EQ(printable("\x1b[31mred\x1b[0m"), "\\x1b[31mred\\x1b[0m");
  EXPECT_EQ(printable("a\nb\tc\rd\x07\x7f"), "a\\x0ab\\x09c\\x0dd\\x07\\x7f");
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
  EXPECT_EQ(printable("\u2065\u206a\u200a"), "\u2065\u206a\u200a");  // neighbours stay
}

TEST(Printable, InvalidUtf8IsReplaced) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(printable("a\xff"
                      "b"),
            "a" + fffd + "b");
  EXPECT_EQ(printable("\xc3"), fffd);                                        // truncated sequence
  EXPECT_EQ(printable("\xc0\xaf"), fffd + fffd);                             // overlong "/"
  EXPECT_EQ(printable("\xed\xa0\x80"), fffd + fffd + fffd);                  // a UTF-16 surrogate
  EXPECT_EQ(printable("\xf4\x90\x80\x80").find('\xf4'), std::string::npos);  // past U+10FFFF
}

TEST(Printable, PrintableTextIsUnchanged) {
  const std::string text = "Zoë Müller — 日本語 😀 e\xcc\x81 a\\b";
  EXPECT_EQ(printable(text), text);
  EXPECT_EQ(printable(printable("\x1b\xff")), printable("\x1b\xff"));  // idempotent
}

}  // namespace
}  // namespace korvani
