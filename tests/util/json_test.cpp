/*
 * Exercises the JSON helpers: the test for filled values, parsing, and the pair same_value and
 * same_value_hash. Parsing is tested from two sides: a damaged string or an oversized number must
 * not cost the whole document, while broken syntax, too many values, too wide an object or too
 * deep a nesting must give no value. The comparison tests partly take their inputs from parse_json
 * and hold the hash to the rule that values counted as the same hash alike.
 */
#include "util/json.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "support/colliding_records.h"
#include "support/messages.h"

namespace korvani {
namespace {

TEST(Filled, OnlyNullFalseZeroAndEmptyAreNotFilled) {
  struct Case {
    Json value;
    bool expected;
  };
  // Containers count by size, not content: [0] and {"a":null} are filled although what they hold
  // is not. Strings count by length, so " ", "0" and "false" are filled.
  const std::vector<Case> cases = {
      {.value = nullptr, .expected = false},
      {.value = false, .expected = false},
      {.value = 0, .expected = false},
      {.value = 0u, .expected = false},
      {.value = 0.0, .expected = false},
      {.value = -0.0, .expected = false},
      {.value = "", .expected = false},
      {.value = Json::array(), .expected = false},
      {.value = Json::object(), .expected = false},
      {.value = true, .expected = true},
      {.value = -1, .expected = true},
      {.value = 1u, .expected = true},
      {.value = 0.001, .expected = true},
      {.value = " ", .expected = true},
      {.value = "0", .expected = true},
      {.value = "false", .expected = true},
      {.value = Json::array({0}), .expected = true},
      {.value = Json{{"a", nullptr}}, .expected = true},
  };
  for (const auto& c : cases) EXPECT_EQ(filled(c.value), c.expected) << c.value.dump();
}

TEST(FilledMember, GivesTheMemberOnlyWhenItIsFilled) {
  Json record = {{"Hours", 7.5}, {"IsAbsent", false}, {"Text", ""}};
  const Json* hours = filled_member(record, "Hours");
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(*hours, 7.5);
  EXPECT_EQ(filled_member(record, "IsAbsent"), nullptr);
  EXPECT_EQ(filled_member(record, "Text"), nullptr);
  EXPECT_EQ(filled_member(record, "Missing"), nullptr);
  // Anything but an object gives null: an array is not searched for records inside it, and a
  // string equal to the name is no member.
  EXPECT_EQ(filled_member(Json::array({record}), "Hours"), nullptr);
  EXPECT_EQ(filled_member(Json("Hours"), "Hours"), nullptr);
}

TEST(ParseJson, KeepsMemberOrder) {
  auto parsed = parse_json(R"({"b": 1, "a": [true, null], "c": "x"})").value;
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":[true,null],"c":"x"})");
  EXPECT_EQ(parse_json(" \"token\" \n").value, Json("token"));
}

TEST(ParseJson, GivesNoValueForAnythingButOneWholeJsonValue) {
  // "01e400" and "1e400x" stand here because numbers too large for a double are otherwise
  // accepted; that tolerance must not let a leading zero or trailing text through.
  for (const char* text : {"", "   ", "{", "{\"a\":}", "{} x", "[1] [2]", "nul", "'a'", "01e400",
                           "1e400x", "\xff[]", "[\"a\x01\"]", "\"\\x\"", "{\"a\":1,}"}) {
    const ParsedJson parsed = parse_json(text);
    EXPECT_FALSE(parsed.value) << text;
    EXPECT_EQ(parsed.error, test::message::kNotJson) << text;
  }
}

TEST(ParseJson, OneBadValueDoesNotLoseTheDocument) {
  struct Case {
    const char* name;
    std::string text;
    std::string read_as;  // the document as parsed, compact
  };
  const Case cases[] = {
      {.name = "a byte that is not UTF-8",
       .text = "[{\"T\":\"a\xff\"},{\"T\":\"ok\"}]",
       .read_as = "[{\"T\":\"a\xEF\xBF\xBD\"},{\"T\":\"ok\"}]"},
      {.name = "an overlong sequence",
       .text = "[\"\xc0\xaf\", 1]",
       .read_as = "[\"\xEF\xBF\xBD\xEF\xBF\xBD\",1]"},
      {.name = "a sequence cut short before the quote",
       .text = "[\"\xe2\x82\", 2]",
       .read_as = "[\"\xEF\xBF\xBD\xEF\xBF\xBD\",2]"},
      {.name = "lone surrogates",
       .text = R"(["\ud800", "x\udc00y", "\ud83d\ude00", "\ud800\u0041"])",
       .read_as = "[\"\xEF\xBF\xBD\",\"x\xEF\xBF\xBDy\",\"\xF0\x9F\x98\x80\",\"\xEF\xBF\xBD"
                  "A\"]"},
      {.name = "numbers beyond a double",
       .text = R"([1e400, -2.5E+999, 1e-400, 3, {"H": 1e309}])",
       .read_as = R"([null,null,0.0,3,{"H":null}])"},
      {.name = "a number of 400 digits",
       .text = "[" + std::string(400, '9') + ", 5]",
       .read_as = "[null,5]"},
      {.name = "bad bytes in a member name",
       .text = "{\"K\xfe\": 1}",
       .read_as = "{\"K\xEF\xBF\xBD\":1}"},
  };
  for (const Case& c : cases) {
    const ParsedJson parsed = parse_json(c.text);
    ASSERT_TRUE(parsed.value) << c.name << ": " << parsed.error;
    EXPECT_EQ(parsed.value->dump(), c.read_as) << c.name;
  }
}

TEST(ParseJson, RefusesMoreValuesThanAllowedBeforeParsing) {
  // [ { "a" 1 } { "b" [ 2 3 ] } ]: nine values, member names counted.
  EXPECT_TRUE(parse_json(R"([{"a":1},{"b":[2,3]}])", 9).value);
  EXPECT_FALSE(parse_json(R"([{"a":1},{"b":[2,3]}])", 8).value);
  // The outer array counts too, so four empty objects make five values and exceed the limit of 4,
  // while three make exactly four. The last case has three values: the array, one string and the
  // 1.
  const ParsedJson refused = parse_json(R"([{},{},{},{}])", 4);
  EXPECT_FALSE(refused.value);
  EXPECT_EQ(refused.error, "more than 4 values");
  EXPECT_TRUE(parse_json(R"([{},{},{}])", 4).value);
  // Brackets and quotes inside strings are text, not values.
  EXPECT_TRUE(parse_json(R"(["[[[[{}{}\"\"", 1])", 3).value);
}

// nlohmann's own parser is the reference; ours indexes wide objects while it builds them.
TEST(ParseJson, ReadsWideObjectsAndRepeatedNamesAsNlohmannDoes) {
  std::string wide = R"({"z":0)";
  // i % 2000 makes m0 to m999 come twice, 2000 members apart: m0 is given 0 and later 2000.
  // Together with the repeated "z", this shows whether a name is still found once the object has
  // grown wide.
  for (int i = 0; i < 3000; ++i)
    wide += ",\"m" + std::to_string(i % 2000) + "\":" + std::to_string(i);
  wide += R"(,"z":[1,{"z":2,"z":3}],"a":null})";
  const std::string texts[] = {
      wide,
      "[" + wide + "," + wide + "]",
      R"({"b":1,"a":2,"b":3})",
      R"([1,-2,3.5,"x",true,false,null,{},[],{"":{"":[]}}])",
      R"("just text")",
      "18446744073709551615",
  };
  for (const auto& text : texts) {
    const ParsedJson parsed = parse_json(text);
    ASSERT_TRUE(parsed.value) << text.substr(0, 40);
    // Comparing the dumps checks member order as well as values, so a repeated name must also end
    // up in the same place.
    EXPECT_EQ(parsed.value->dump(), Json::parse(text).dump()) << text.substr(0, 40);
  }
}

TEST(ParseJson, RefusesObjectsOfMoreThanTenThousandMembers) {
  auto object = [](int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    return text + "}";
  };
  EXPECT_TRUE(parse_json(object(10'000)).value);
  // However deep, and whatever the objects around it hold.
  for (const std::string& text : {object(10'001), "[[" + object(10'001) + "]]",
                                  R"({"a":{"b":1},"c":)" + object(10'001) + "}"}) {
    const ParsedJson refused = parse_json(text);
    EXPECT_FALSE(refused.value);
    EXPECT_TRUE(refused.too_wide);
    EXPECT_EQ(refused.error, "an object of more than 10000 members");
  }
  // Members of different objects are not added up; colons in text are not members.
  const std::string two = "[" + object(6000) + "," + object(6000) + "]";
  // With their names and numbers the two objects come to 24,003 values, so the default limit on
  // values has to leave room for that many.
  EXPECT_TRUE(parse_json(two).value);
  EXPECT_TRUE(parse_json(R"({"a":")" + std::string(20000, ':') + "\"}").value);
}

TEST(ParseJson, RefusesNestingTooDeepToWalkSafely) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Depth 100 has to parse and depth 100,000 has to be refused without exhausting the stack; where
  // the limit lies between them is left open.
  EXPECT_TRUE(parse_json(nested(100)).value);
  EXPECT_FALSE(parse_json(nested(100000)).value);
}

TEST(SameValue, IgnoresMemberOrderButNotKindsOfNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // 8 and 8.0 differ because one is an integer and the other a float, whereas -0.0 and 0.0 are
  // both floats and compare equal, so their hashes must agree too.
  const Case cases[] = {
      {.a = R"({"A":1,"B":{"C":[1,"x"],"D":null}})",
       .b = R"({"B":{"D":null,"C":[1,"x"]},"A":1})",
       .same = true},
      {.a = R"({"A":1,"B":2})", .b = R"({"A":1,"B":3})", .same = false},
      {.a = R"({"A":1,"B":2})", .b = R"({"A":1,"C":2})", .same = false},
      {.a = R"({"A":1})", .b = R"({"A":1,"B":2})", .same = false},
      {.a = R"({"Hours":8})", .b = R"({"Hours":8.0})", .same = false},
      {.a = R"([1,2])", .b = R"([2,1])", .same = false},
      {.a = R"("8")", .b = R"(8)", .same = false},
      {.a = R"(true)", .b = R"(true)", .same = true},
      {.a = R"({"H":-0.0})", .b = R"({"H":0.0})", .same = true},
      // Out of step from the third member on.
      {.a = R"({"A":1,"B":2,"C":3,"D":[4]})", .b = R"({"A":1,"B":2,"D":[4],"C":3})", .same = true},
      {.a = R"({"A":1,"B":2,"C":3,"D":4})", .b = R"({"A":1,"B":2,"D":4,"E":3})", .same = false},
      {.a = R"({"A":1,"B":2,"C":3,"D":4})", .b = R"({"A":1,"B":2,"D":4,"C":5})", .same = false},
  };
  for (const auto& c : cases) {
    const Json a = *parse_json(c.a).value;
    const Json b = *parse_json(c.b).value;
    EXPECT_EQ(same_value(a, b), c.same) << c.a << " vs " << c.b;
    // Asked both ways round, since a walk over the members of {"A":1} alone would find them all in
    // {"A":1,"B":2} and miss the extra one.
    EXPECT_EQ(same_value(b, a), c.same) << c.b << " vs " << c.a;
    // Unequal values may share a hash, so nothing is asked of theirs here.
    if (c.same) {
      EXPECT_EQ(same_value_hash(a), same_value_hash(b)) << c.a;
    }
  }
}

TEST(SameValueHash, RecordsThatDifferOnlyInTheirValuesDoNotCollide) {
  // A sum of raw member hashes is linear: {"A": i, "B": -i} would give one hash for all i.
  std::unordered_set<std::size_t> hashes;
  for (int i = 0; i < 1000; ++i) {
    hashes.insert(same_value_hash(Json{{"A", i}, {"B", -i}}));
    hashes.insert(same_value_hash(Json::array({i, -i})));
  }
  // The loop hashes 1000 objects and 1000 arrays, 2000 distinct values; one chance collision is
  // tolerated.
  EXPECT_GE(hashes.size(), 1999u);
}

TEST(SameValueHash, RecordsSolvedToCollideWithoutAKeyDoNotCollide) {
  const std::vector<Json> records = test::colliding_records(2000);
  std::unordered_set<std::size_t> hashes;
  for (const Json& record : records) hashes.insert(same_value_hash(record));
  EXPECT_GE(hashes.size(), 1999u);
}

TEST(SameValue, WideObjectsMatchByNameInAnyOrder) {
  Json forward = Json::object();
  Json backward = Json::object();
  for (int i = 0; i < 2000; ++i) forward[std::to_string(i)] = i;
  for (int i = 1999; i >= 0; --i) backward[std::to_string(i)] = i;
  EXPECT_TRUE(same_value(forward, backward));
  EXPECT_EQ(same_value_hash(forward), same_value_hash(backward));
  backward["1000"] = -1;
  EXPECT_FALSE(same_value(forward, backward));
  // Swapping "1000" for "x" keeps the member count and the value 1000, so the name alone tells the
  // two objects apart.
  backward.erase("1000");
  backward["x"] = 1000;
  EXPECT_FALSE(same_value(forward, backward));
}

}  // namespace
}  // namespace korvani
