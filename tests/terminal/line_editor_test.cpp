/*
 * Drives EditedLine with keys, without a terminal, and checks the text, the cursor and what would
 * be drawn. The text kept and the text shown are separate: escapes and the stars of a secret
 * appear only in shown() and widths().
 */
#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

Key character(std::string text) { return {KeyKind::character, std::move(text)}; }

TEST(EditedLine, EditingKeysChangeTheLineAndTheCursor) {
  EditedLine line("2024", false);
  EXPECT_EQ(line.cursor(), 4u);
  // From "2024" with the cursor at 4: home and x give "x2024", del "x024", end and backspace
  // "x02", then "é" is added at the end and two lefts take the cursor from 4 to 2.
  for (const Key& key : {Key{KeyKind::home, {}}, character("x"), Key{KeyKind::del, {}},
                         Key{KeyKind::end, {}}, Key{KeyKind::backspace, {}}, character("é"),
                         Key{KeyKind::left, {}}, Key{KeyKind::left, {}}}) {
    EXPECT_TRUE(line.apply(key));
  }
  EXPECT_EQ(line.text(), "x02é");
  EXPECT_EQ(line.cursor(), 2u);
  line.apply({KeyKind::clear_line, {}});
  EXPECT_EQ(line.text(), "");
  EXPECT_EQ(line.cursor(), 0u);
}

TEST(EditedLine, ShowsEachCharacterAsTheTerminalMayDrawIt) {
  EditedLine text("a\u202eb", false);
  EXPECT_EQ(text.shown(), (std::vector<std::string>{"a", "\\u202e", "b"}));
  // The escape is drawn as six plain characters, hence its width of 6.
  EXPECT_EQ(text.widths(), (std::vector<int>{1, 6, 1}));
  EXPECT_EQ(text.text(), "a\u202eb");  // the answer keeps what was typed
  EditedLine secret("日本", true);
  EXPECT_EQ(secret.shown(), (std::vector<std::string>{"*", "*"}));
  // One cell for each star, though the characters behind them are two cells wide.
  EXPECT_EQ(secret.widths(), (std::vector<int>{1, 1}));
}

TEST(EditedLine, TakesAtMostTheLimitAndRefusesTheRest) {
  for (bool secret : {false, true}) {
    SCOPED_TRACE(secret ? "secret" : "text");
    EditedLine line("", secret);
    for (std::size_t i = 0; i < kLineLimit; ++i) ASSERT_TRUE(line.apply(character("a")));
    // A refused key returns false and leaves the line as it was; the checks below would show a "b"
    // that got in.
    EXPECT_FALSE(line.apply(character("b")));
    EXPECT_EQ(line.size(), kLineLimit);
    EXPECT_EQ(line.text(), std::string(kLineLimit, 'a'));
    // Room again once a character is taken away.
    EXPECT_TRUE(line.apply({KeyKind::backspace, {}}));
    EXPECT_TRUE(line.apply(character("b")));
    EXPECT_EQ(line.text().back(), 'b');
  }
}

}  // namespace
}  // namespace korvani
