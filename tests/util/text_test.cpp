/*
 * Covers the small text helpers: trimming, digit and case checks that treat text as ASCII bytes,
 * and the two-decimal form of a double.
 */
#include "util/text.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

TEST(Text, TrimsOneSetOfBlanksAtBothEnds) {
  EXPECT_EQ(trim(" \t\r\n\f\va b\v\f\n\r\t "), "a b");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim("x"), "x");
}

TEST(Text, DigitsAndCaseAreAsciiOnly) {
  EXPECT_TRUE(all_digits("0123456789"));
  EXPECT_FALSE(all_digits(""));
  EXPECT_FALSE(all_digits("12a"));
  EXPECT_FALSE(all_digits("\xd9\xa3"));  // an Arabic-Indic digit is no digit here
  EXPECT_TRUE(iequals("Content-TYPE", "content-type"));
  EXPECT_FALSE(iequals("Accept", "Accepts"));
  EXPECT_FALSE(iequals("\xc3\x89", "\xc3\xa9"));  // É and é: bytes, not letters
  EXPECT_EQ(ascii_lower("HTTPS://Host"), "https://host");
}

TEST(Text, TwoDecimalsRoundsTheExactBinaryValueTiesToEven) {
  struct Case {
    double value;
    const char* text;
  };
  // 7.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: down to
  // 7.12 and up to 0.38. 2.675 is stored just below its tie, so it rounds down without the even
  // rule.
  const Case cases[] = {
      {.value = 7.125, .text = "7.12"},     {.value = 7.5, .text = "7.50"},
      {.value = 0.0, .text = "0.00"},       {.value = 0.375, .text = "0.38"},
      {.value = 2.675, .text = "2.67"},  // 2.67499999... in binary
      {.value = -1.5, .text = "-1.50"},     {.value = 8.0 / 3, .text = "2.67"},
      {.value = 1e6, .text = "1000000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(two_decimals(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace korvani
