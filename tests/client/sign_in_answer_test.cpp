/*
 * Feeds ready-made HTTP answers to read_sign_in_answer and checks what comes back: a token, with a
 * profile when the body was a JSON object, or an error text. Each test builds its body as a
 * string, wraps it with answer() under status 200 and passes kUrl along, which the expected errors
 * repeat. Failures are compared as whole strings, so any extra text in the message, such as a
 * piece of the body, breaks a test.
 */
#include "client/sign_in_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvani {
namespace {

const std::string kUrl = "https://127.0.0.1:1/login";

HttpResult answer(long status, std::string body) { return HttpResponse{status, std::move(body)}; }

// Writes all the openings first, then all the closings: "[", "]" and 2 give "[[]]", and a depth of
// 0 gives an empty string.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Answers a hostile or unwell service might give: JSON that cannot be read, and pages or
// sentences in place of a bare token. None of them is a token, and each is described by its
// status, without a word of the body.
TEST(SignInAnswer, AnswersThatCannotBeReadOrAreNotOneWordAreNoToken) {
  const std::string token = "tok-0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string deep = nested("[", "]", 10000);
  struct Case {
    const char* name;
    std::string body;
  };
  // The first and third bodies do contain a well-formed SessionToken, so finding the token in the
  // text is not enough: the whole body has to parse. The last three separators take several bytes
  // in UTF-8, so a check for ASCII white space alone would let them through.
  const Case cases[] = {
      {.name = "nested thousands deep",
       .body = R"({"SessionToken":")" + token + R"(","Deep":)" + deep + "}"},
      {.name = "an array nested thousands deep", .body = deep},
      {.name = "cut short, after white space",
       .body = "  \n{\"SessionToken\":\"" + token + "\",\"Name\":\"An"},
      {.name = "a maintenance page", .body = "<html><body>Scheduled maintenance</body></html>"},
      {.name = "a captive portal",
       .body = "<!DOCTYPE html>\n<title>Wi-Fi</title><form action=/accept></form>\n"},
      {.name = "a page after a quote", .body = "\"<b>abcdefghijklmnopqrstuvwxyz</b>"},
      {.name = "one bracket", .body = "abcdefghijklmnopqrstuvwxyz>"},
      {.name = "a sentence", .body = "Service temporarily unavailable"},
      {.name = "a space after a quote", .body = "\"abcdefghijklm nopqrstuvwxyz"},
      {.name = "a no-break space", .body = "abcdefghijklm\u00A0nopqrstuvwxyz"},
      {.name = "an ideographic space", .body = "abcdefghijklm\u3000nopqrstuvwxyz"},
      {.name = "a line separator", .body = "abcdefghijklm\u2028nopqrstuvwxyz"},
  };
  for (const auto& [name, body] : cases) {
    const Result<SignInToken> read = read_sign_in_answer(answer(200, body), kUrl);
    // Has to come before error() is read, and ends the test at the first body taken for a token.
    ASSERT_FALSE(read) << name;
    EXPECT_EQ(read.error(), "URL: " + kUrl + ", Status: 200") << name;
  }
}

TEST(SignInAnswer, ABareTokenMayHoldAnyPrintableCharacterButWhiteSpaceAndBrackets) {
  for (const std::string token :
       {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOjF9.c2ln-_+/=", "abc\"def'ghi&jkl;mno=pqr%stu",
        "\u00E9t\u00E9-0123456789abcdefghij"}) {
    // The space, the single unpaired quote and the line ending around the token must be stripped,
    // while the quote inside the second token must stay.
    const Result<SignInToken> read = read_sign_in_answer(answer(200, " \"" + token + "\r\n"), kUrl);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->token, token);
    EXPECT_EQ(read->profile, std::nullopt);
  }
}

// An answer refused for a bound says which, so that the debug line explains the failure.
TEST(SignInAnswer, AnAnswerPastABoundNamesTheBound) {
  const std::string token = "tok-0123456789abcdefghijklmnopqrstuvwxyz";
  // The token plus m0 to m9999 makes 10001 members, one past the bound, yet far fewer than 200000
  // values.
  std::string wide = R"({"SessionToken":")" + token + "\"";
  for (int i = 0; i < 10'000; ++i) wide += ",\"m" + std::to_string(i) + "\":0";
  // The list holds 200001 zeros, but the object around it has just two members, so only the bound
  // on values can be met.
  std::string many = R"({"SessionToken":")" + token + R"(","List":[0)";
  for (int i = 0; i < 200'000; ++i) many += ",0";
  struct Case {
    std::string body;
    std::string failure;
  };
  const Case cases[] = {
      {.body = wide + "}", .failure = "Error: answer has an object of more than 10000 members"},
      {.body = many + "]}", .failure = "Error: answer holds more than 200000 values"},
  };
  for (const auto& [body, failure] : cases) {
    const Result<SignInToken> read = read_sign_in_answer(answer(200, body), kUrl);
    ASSERT_FALSE(read) << failure;
    EXPECT_EQ(read.error(), "URL: " + kUrl + ", " + failure);
  }
  // One member fewer is read.
  const Result<SignInToken> narrower =
      read_sign_in_answer(answer(200, wide.substr(0, wide.rfind(',')) + "}"), kUrl);
  // Cutting at the last comma drops m9999 and leaves exactly 10000 members, so the bound itself is
  // still allowed.
  ASSERT_TRUE(narrower) << narrower.error();
  EXPECT_EQ(narrower->token, token);
}

TEST(SignInAnswer, ABadByteInAnotherMemberDoesNotLoseTheToken) {
  const std::string token = "tok-0123456789abcdefghijklmnopqrstuvwxyz";
  const Result<SignInToken> read = read_sign_in_answer(
      answer(200, R"({"SessionToken":")" + token + "\",\"Name\":\"A\xff\"}"), kUrl);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->token, token);
  ASSERT_TRUE(read->profile);
  // The byte 0xFF is never valid in UTF-8; it is read as U+FFFD, the three bytes expected here,
  // and the "A" before it is kept.
  EXPECT_EQ(read->profile->at("Name"), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace korvani
