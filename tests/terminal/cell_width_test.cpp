/*
 * Pins down how text is measured in terminal cells and where it may be cut. The first test checks
 * display_width against a table; the second splits one string into graphemes, then cuts prefixes
 * of it to a number of cells.
 */
#include "terminal/cell_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

TEST(DisplayWidth, WideCharactersTakeTwoCellsAndMarksNone) {
  struct Case {
    const char* text;
    int cells;
  };
  const Case cases[] = {
      {.text = "abc", .cells = 3},
      {.text = "日本", .cells = 4},
      {.text = "ＡＢ", .cells = 4},  // fullwidth forms
      {.text = "😀", .cells = 2},
      {.text = "e\xcc\x81", .cells = 1},  // e + combining acute
      {.text = "한국", .cells = 4},
      {.text = "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab", .cells = 2},  // 한 as three jamo
      {.text = "é─│", .cells = 3},
      {.text = "\xe2\x9d\xa4\xef\xb8\x8f", .cells = 2},          // heart + emoji presentation
      {.text = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7", .cells = 2},  // a flag: two indicators
      {.text = "\xff", .cells = 1},                              // shown as U+FFFD
  };
  for (const Case& c : cases) EXPECT_EQ(display_width(c.text), c.cells) << c.text;
}

TEST(Graphemes, AMarkStaysWithItsBaseWhenTextIsCut) {
  // The literal is in two parts because a hex escape takes in every hex digit that follows: the
  // "b" would become part of \x8f.
  const std::string text =
      "ae\xcc\x81\xe2\x9d\xa4\xef\xb8\x8f"
      "b";
  std::vector<std::string> pieces;
  for (const Grapheme& g : split_graphemes(text)) pieces.emplace_back(g.bytes);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "e\xcc\x81", "\xe2\x9d\xa4\xef\xb8\x8f", "b"}));
  EXPECT_EQ(fit_prefix(text, 2), "ae\xcc\x81");
  EXPECT_EQ(fit_prefix(text, 3), "ae\xcc\x81");  // the emoji needs two cells
  // Two characters take 4 cells and a third would make 6, so one of the 5 stays unused.
  EXPECT_EQ(fit_prefix("日本語", 5), "日本");
}

}  // namespace
}  // namespace korvani
