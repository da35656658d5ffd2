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
  for (const char* text : {"", "   ", "{", "{\"a\":}", "{} x", "[1] [2]", "nul", "'a'", "1e400",
                           "\"\xff\"", "{\"a\":1,}"}) {
    EXPECT_FALSE(parse_json(text)) << text;
  }
}

TEST(ParseJson, RefusesNestingTooDeepToWalkSafely) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_json(nested(100)));
  EXPECT_FALSE(parse_json(nested(100000)));
}

}  // namespace
}  // namespace korvani
