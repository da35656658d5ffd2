#include "client/percent_encoding.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a+b/c=d", "a%2Bb%2Fc%3Dd"},
      {"x y&z?#%", "x%20y%26z%3F%23%25"},
      {"\xC3\xA9\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(percent_encode(text), encoded) << text;
}

}  // namespace
}  // namespace korvani
