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

}  // namespace
}  // namespace korvani
