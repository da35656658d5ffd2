/*
 * Checks percent_encode against a table of texts: letters, digits and "-._~" pass through, while
 * other bytes become "%" and two uppercase hex digits, so the two UTF-8 bytes C3 A9 give "%C3%A9".
 */
#include "client/percent_encoding.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const Case cases[] = {
      {.text = "AZaz09-._~", .encoded = "AZaz09-._~"},
      {.text = "a+b/c=d", .encoded = "a%2Bb%2Fc%3Dd"},
      {.text = "x y&z?#%", .encoded = "x%20y%26z%3F%23%25"},
      {.text = "\xC3\xA9\n", .encoded = "%C3%A9%0A"},
      {.text = "", .encoded = ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(percent_encode(text), encoded) << text;
}

}  // namespace
}  // namespace korvani
