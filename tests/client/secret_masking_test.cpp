/*
 * Tests hide_secrets, which takes a JSON value, a token and a password and gives back a value with
 * "[hidden]" in place of the secrets. The two secrets match differently: the token anywhere inside
 * a text, the password only as the whole text. Member names are tested like values, and numbers by
 * their printed form. Most checks compare compact dumps, so the order of members counts as well as
 * their contents.
 */
#include "client/secret_masking.h"

#include <gtest/gtest.h>

#include <string>

namespace korvani {
namespace {

constexpr const char* kToken = "tok-123";
constexpr const char* kPassword = "pw-secret";

// The text must be valid JSON, because the parse result is dereferenced without a check.
Json json(const std::string& text) { return *parse_json(text).value; }

TEST(HideSecrets, HidesValuesAndMemberNamesAtAnyDepth) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;  // compact, members in their order
  };
  // A renamed member takes the first free name of "[hidden]", "[hidden] 2", "[hidden] 3" and so
  // on. Names the object already holds count as taken even when they come later, so with
  // "[hidden]" and "[hidden] 2" present the two secret members become "[hidden] 3" and "[hidden]
  // 4".
  const Case cases[] = {
      {.name = "a value holding the token",
       .in = R"({"a":"x tok-123 y","b":"tok-12"})",
       .out = R"({"a":"[hidden]","b":"tok-12"})"},
      {.name = "a value equal to the password; one only holding it stays",
       .in = R"(["pw-secret","my pw-secret"])",
       .out = R"(["[hidden]","my pw-secret"])"},
      {.name = "a member named with the token, its value kept",
       .in = R"({"Name":"Ann","tok-123":{"Id":7}})",
       .out = R"({"Name":"Ann","[hidden]":{"Id":7}})"},
      {.name = "a member name holding the token",
       .in = R"({"key tok-123":1})",
       .out = R"({"[hidden]":1})"},
      {.name = "a member named the password; one only holding it stays",
       .in = R"({"pw-secret":1,"pw-secret2":2})",
       .out = R"({"[hidden]":1,"pw-secret2":2})"},
      {.name = "two such members keep both values, in their order",
       .in = R"({"tok-123":1,"x":2,"pw-secret":3})",
       .out = R"({"[hidden]":1,"x":2,"[hidden] 2":3})"},
      {.name = "a member already named [hidden] keeps its name",
       .in = R"({"tok-123":1,"[hidden]":2,"[hidden] 2":3,"pw-secret":4})",
       .out = R"({"[hidden] 3":1,"[hidden]":2,"[hidden] 2":3,"[hidden] 4":4})"},
      {.name = "values under a renamed member are hidden too",
       .in = R"([{"a":{"tok-123":{"pw-secret":"pw-secret"}}}])",
       .out = R"([{"a":{"[hidden]":{"[hidden]":"[hidden]"}}}])"},
      {.name = "nothing secret: unchanged",
       .in = R"({"b":1,"a":[true,null,"tok"]})",
       .out = R"({"b":1,"a":[true,null,"tok"]})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hide_secrets(json(c.in), kToken, kPassword).dump(), c.out) << c.name;
  }
}

// A password or token of digits arrives as a JSON number as easily as as text.
TEST(HideSecrets, NumbersAreTestedAsTheyPrint) {
  struct Case {
    const char* token;
    const char* password;
    std::string in;
    std::string out;
  };
  // With token 9876543210, the number 98765432109 is hidden because its digits contain the token,
  // while 987654321 is one digit short. With password 1234567 only the equal number is hidden;
  // 12345678 and 1234567.5 merely contain it.
  const Case cases[] = {
      {"9876543210", "pw", R"([9876543210,98765432109,987654321,-9876543210])",
       R"(["[hidden]","[hidden]",987654321,"[hidden]"])"},
      {"tok-123", "1234567", R"({"ActualShiftText":1234567,"Hours":12345678,"x":1234567.5})",
       R"({"ActualShiftText":"[hidden]","Hours":12345678,"x":1234567.5})"},
      {"tok-123", "pw-secret", R"([1234567,8.5])", R"([1234567,8.5])"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hide_secrets(json(c.in), c.token, c.password).dump(), c.out) << c.in;
  }
}

// Every text contains the empty string, so a plain substring test would hide the whole value here.
TEST(HideSecrets, AnEmptySecretMatchesNothing) {
  const Json value = json(R"({"":"","a":"b"})");
  EXPECT_EQ(hide_secrets(value, "", ""), value);
}

TEST(HideSecrets, ManySecretMembersInOneObjectAreAllKept) {
  Json object = Json::object();
  for (int i = 0; i < 3000; ++i) object["tok-123 " + std::to_string(i)] = i;
  // Takes one of the numbered names in advance and is added last, so the numbering must step over
  // a name it has not yet reached.
  object["[hidden] 7"] = "mine";
  const Json shown = hide_secrets(object, kToken, "");
  ASSERT_EQ(shown.size(), object.size());
  EXPECT_EQ(shown.at("[hidden]"), 0);
  EXPECT_EQ(shown.at("[hidden] 6"), 5);
  EXPECT_EQ(shown.at("[hidden] 7"), "mine");
  // Member i becomes "[hidden] i+1" up to i = 5; name 7 is taken, so from i = 6 on it is i+2,
  // which makes the last one, 2999, "[hidden] 3001".
  EXPECT_EQ(shown.at("[hidden] 8"), 6);
  EXPECT_EQ(shown.at("[hidden] 3001"), 2999);
}

}  // namespace
}  // namespace korvani
