#include "client/sign_in_answer.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "util/text.h"
#include "util/utf8.h"

namespace korvani {
namespace {

constexpr std::size_t kShortestTextToken = 21;

// Tokens travel as header values, so any control character (C0, DEL or C1) disqualifies.
bool sendable(std::string_view token) {
  for (std::size_t pos = 0; pos < token.size();) {
    if (utf8::is_control(utf8::decode(token, pos))) return false;
  }
  return true;
}

// A token is one word: white space (ASCII or Unicode) or a tag bracket means a page or a
// sentence, such as a maintenance notice or a captive portal's login form.
// (Tabs and line ends are control characters, which sendable() refuses.)
bool one_word(std::string_view token) {
  for (std::size_t pos = 0; pos < token.size();) {
    const char32_t cp = utf8::decode(token, pos);
    if (cp == '<' || cp == '>') return false;
    if (cp == utf8::kInvalid) continue;
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
    if (category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
        category == UTF8PROC_CATEGORY_ZP) {
      return false;
    }
  }
  return true;
}

// Characters, not bytes: UTF-8 continuation bytes are not counted.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string_view without_quotes(std::string_view text) {
  while (text.starts_with('"')) text.remove_prefix(1);
  while (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// A bare token body: white space, then any double quotes, removed at both ends. A body
// that opens a JSON object or array is a JSON answer that could not be read (nested too
// deep, not UTF-8, cut short), never a token.
std::optional<std::string> text_token(std::string_view body) {
  const std::string_view text = trim(body);
  if (text.starts_with('{') || text.starts_with('[')) return std::nullopt;
  const std::string_view token = without_quotes(text);
  if (characters(token) < kShortestTextToken || !sendable(token) || !one_word(token)) {
    return std::nullopt;
  }
  return std::string(token);
}

// The first filled of the three token members decides; it must be sendable text.
std::optional<std::string> object_token(const Json& object) {
  for (std::string_view key : {"SessionToken", "securitytoken", "Token"}) {
    const Json* member = filled_member(object, key);
    if (member == nullptr) continue;
    if (!member->is_string() || !sendable(member->get_ref<const std::string&>())) break;
    return member->get<std::string>();
  }
  return std::nullopt;
}

std::unexpected<std::string> status_failure(const std::string& url, long status) {
  return failure(fmt::format("URL: {}, Status: {}", url, status));
}

std::unexpected<std::string> error_failure(const std::string& url, std::string_view description) {
  return failure(fmt::format("URL: {}, Error: {}", url, description));
}

}  // namespace

Result<SignInToken> read_sign_in_answer(const HttpResult& result, const std::string& url) {
  if (!result) return error_failure(url, result.error().reason);
  const HttpResponse& response = *result;
  if (response.status != 200) return status_failure(url, response.status);
  ParsedJson parsed = parse_json(response.body, kMaxAnswerValues);
  std::optional<Json>& json = parsed.value;
  if (!json) {
    auto token = text_token(response.body);
    if (token) return SignInToken{std::move(*token), std::nullopt};
    if (parsed.too_wide) return error_failure(url, "answer has " + parsed.error);
    if (parsed.values > kMaxAnswerValues) return error_failure(url, "answer holds " + parsed.error);
    return status_failure(url, response.status);
  }
  if (!json->is_object()) {
    return error_failure(url, fmt::format("answer is a JSON {}, not an object", json->type_name()));
  }
  auto token = object_token(*json);
  if (!token) return status_failure(url, response.status);
  return SignInToken{std::move(*token), std::move(json)};
}

}  // namespace korvani
