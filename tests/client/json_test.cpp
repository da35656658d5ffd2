/*
 * Checks the JSON helpers on small literal values. filled tells a value that carries something
 * from null, false, zero and empty ones, and filled_member applies that to one member of an
 * object. parse_json gives a value only for one complete JSON text, and same_value compares two
 * parsed values with a hash to match.
 */
#include "client/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

TEST(Filled, OnlyNullFalseZeroAndEmptyAreNotFilled) {
  struct Case {
    Json value;
    bool expected;
  };
  // The numeric rows cover signed, unsigned and floating zero, -0.0 included. Text is judged by
  // its length alone, so "0" and " " are filled, and a container by having an element, even if
  // that element is 0 or null.
  const std::vector<Case> cases = {
      {nullptr, false},
      {false, false},
      {0, false},
      {0u, false},
      {0.0, false},
      {-0.0, false},
      {"", false},
      {Json::array(), false},
      {Json::object(), false},
      {true, true},
      {-1, true},
      {1u, true},
      {0.001, true},
      {" ", true},
      {"0", true},
      {"false", true},
      {Json::array({0}), true},
      {Json{{"a", nullptr}}, true},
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
  // A value that is not an object has no members, so an array or a string gives null instead of an
  // error.
  EXPECT_EQ(filled_member(Json::array({record}), "Hours"), nullptr);
  EXPECT_EQ(filled_member(Json("Hours"), "Hours"), nullptr);
}

TEST(ParseJson, KeepsMemberOrder) {
  auto parsed = parse_json(R"({"b": 1, "a": [true, null], "c": "x"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":[true,null],"c":"x"})");
  EXPECT_EQ(parse_json(" \"token\" \n"), Json("token"));
}

TEST(ParseJson, GivesNoValueForAnythingButOneWholeJsonValue) {
  // Besides broken syntax and trailing text, 1e400 is refused because it is beyond the range of a
  // double, and the byte 0xff because it is not valid UTF-8.
  for (const char* text : {"", "   ", "{", "{\"a\":}", "{} x", "[1] [2]", "nul", "'a'", "1e400",
                           "\"\xff\"", "{\"a\":1,}"}) {
    EXPECT_FALSE(parse_json(text)) << text;
  }
}

TEST(ParseJson, RefusesNestingTooDeepToWalkSafely) {
  // Builds depth opening brackets and as many closing ones, so nested(2) is [[]]. The text is
  // valid at any depth; only the nesting can make it fail.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_json(nested(100)));
  EXPECT_FALSE(parse_json(nested(100000)));
}

TEST(SameValue, IgnoresMemberOrderButNotKindsOfNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {R"({"A":1,"B":{"C":[1,"x"],"D":null}})", R"({"B":{"D":null,"C":[1,"x"]},"A":1})", true},
      {R"({"A":1,"B":2})", R"({"A":1,"B":3})", false},
      {R"({"A":1,"B":2})", R"({"A":1,"C":2})", false},
      {R"({"A":1})", R"({"A":1,"B":2})", false},
      {R"({"Hours":8})", R"({"Hours":8.0})", false},
      {R"([1,2])", R"([2,1])", false},
      {R"("8")", R"(8)", false},
      {R"(true)", R"(true)", true},
  };
  for (const auto& c : cases) {
    const Json a = *parse_json(c.a), b = *parse_json(c.b);
    EXPECT_EQ(same_value(a, b), c.same) << c.a << " vs " << c.b;
    // Compared both ways round, since a member present on one side alone must be noticed from
    // either side.
    EXPECT_EQ(same_value(b, a), c.same) << c.b << " vs " << c.a;
    if (c.same) {
      // Equal values must have equal hashes. Nothing is asked of different values, as their hashes
      // may collide.
      EXPECT_EQ(same_value_hash(a), same_value_hash(b)) << c.a;
    }
  }
}

}  // namespace
}  // namespace korvani
