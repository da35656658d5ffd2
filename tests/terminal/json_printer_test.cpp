/*
 * Checks how render_json turns a JSON document into lines of styled spans. Most checks reduce the
 * lines to text with plain() to compare layout and escapes; the first test also looks into the
 * spans for their styles. The inputs include control characters, invalid UTF-8, characters beyond
 * U+FFFF and very deep nesting.
 */
#include "terminal/json_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/span_text.h"

namespace korvani {
namespace {

using namespace test;

TEST(RenderJson, KeepsOrderIndentsEscapesAndStylesByKind) {
  const auto doc = nlohmann::ordered_json::parse(
      R"({"Zeta": "a\u001b[2Jb\"q\"", "Alpha": [1, 2.5, true, null], "Empty": {}, "Mid": {"x": false}})");
  const auto lines = render_json(doc);
  const std::vector<std::string> expected = {
      R"({)",
      R"(  "Zeta": "a\u001b[2Jb\"q\"",)",
      R"(  "Alpha": [)",
      R"(    1,)",
      R"(    2.5,)",
      R"(    true,)",
      R"(    null)",
      R"(  ],)",
      R"(  "Empty": {},)",
      R"(  "Mid": {)",
      R"(    "x": false)",
      R"(  })",
      R"(})",
  };
  EXPECT_EQ(plain(lines), expected);

  // Matches a span's whole text, so a key or string has to be one span, quotes included.
  const auto style_of = [&](std::size_t line, const std::string& text) {
    for (const auto& span : lines[line]) {
      if (span.text == text) return span.style;
    }
    ADD_FAILURE() << "no span \"" << text << "\" on line " << line;
    return Style::plain;
  };
  const Style key = style_of(1, "\"Zeta\"");
  const Style string = style_of(1, R"("a\u001b[2Jb\"q\"")");
  const Style number = style_of(3, "1");
  const Style literal = style_of(5, "true");
  EXPECT_EQ(style_of(6, "null"), literal);
  EXPECT_EQ(style_of(10, "false"), literal);
  EXPECT_NE(key, string);
  EXPECT_NE(key, number);
  EXPECT_NE(key, literal);
  EXPECT_NE(string, number);
  EXPECT_NE(string, literal);
  EXPECT_NE(number, literal);
}

TEST(RenderJson, C1ControlsAndInvalidUtf8InStringsArePrintable) {
  // Built in code because nlohmann's parser rejects the stray \xff, which is expected to come out
  // as U+FFFD; \xc2\x9b is U+009B.
  nlohmann::ordered_json doc = {{"k\xc2\x9b", "v\xff"}};
  EXPECT_EQ(plain(render_json(doc))[1], "  \"k\\u009b\": \"v\xEF\xBF\xBD\"");
}

// What the profile shows is JSON: an escaped character beyond U+FFFF is a surrogate pair, DEL
// is \u007f, and the printed text reads back as the same value.
TEST(RenderJson, EscapesAreJsonAndReadBack) {
  const nlohmann::ordered_json doc = {{"tag\U000E0AAA", "a\U000E0AAAb\U000E0001\x7f\u202e"}};
  const auto lines = plain(render_json(doc));
  EXPECT_EQ(lines[1], R"(  "tag\udb42\udeaa": "a\udb42\udeaab\udb40\udc01\u007f\u202e")");
  std::string printed;
  for (const std::string& line : lines) printed += line + "\n";
  EXPECT_EQ(nlohmann::ordered_json::parse(printed), doc);
}

TEST(RenderJson, DeepNestingDoesNotOverflowTheStack) {
  constexpr int kDepth = 5000;  // levels: an array and an object each turn
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  nlohmann::ordered_json* inner = &doc;
  for (int i = 1; i < kDepth / 2; ++i) {
    inner->push_back(nlohmann::ordered_json::object());
    // The pointer stays valid because each container gets just one child, so nothing is added
    // beside it later that could move it.
    inner = &(*inner)[0];
    (*inner)["d"] = nlohmann::ordered_json::array();
    inner = &(*inner)["d"];
  }
  inner->push_back(1);
  const auto lines = render_json(doc);
  // The loop's 2499 turns add two levels each to the outer array, 4999 containers in all; each has
  // an opening and a closing line, and the 1 adds its own: 9999.
  ASSERT_EQ(lines.size(), 2u * kDepth - 1);
  EXPECT_EQ(plain(lines).front(), "[");
  EXPECT_EQ(plain(lines).back(), "]");
}

}  // namespace
}  // namespace korvani
