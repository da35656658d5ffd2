/*
 * Walks a JSON text once, token by token, before it is parsed. The main loop picks a helper by the
 * first character of a token, and the helper returns the index past it, so the loop always moves
 * forward. Bad spots go to one shared Repairs object, which must receive them from left to right
 * without overlap. Crossing a limit ends the scan at once, and then no repaired text is handed
 * over.
 */
#include "util/json_scan.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "util/text.h"
#include "util/utf8.h"

namespace korvani {
namespace {

int hex_value(char c) {
  if (!is_hex_digit(c)) return -1;
  if (is_digit(c)) return c - '0';
  // Setting bit 0x20 folds upper case into lower: 'B' (0x42) becomes 'b' (0x62) and gives 11.
  return (c | 0x20) - 'a' + 10;
}

// The value of the four hex digits at `text[pos]`, or -1.
long hex4(std::string_view text, std::size_t pos) {
  if (pos + 4 > text.size()) return -1;
  long value = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const int digit = hex_value(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? exactly.
bool json_number_form(std::string_view n) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < n.size() && is_digit(n[i])) ++i;
    return i > start;
  };
  if (i < n.size() && n[i] == '-') ++i;
  if (i < n.size() && n[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < n.size() && n[i] == '.' && (++i, !digits())) return false;
  if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
    ++i;
    if (i < n.size() && (n[i] == '+' || n[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n.size();
}

// A number of JSON form that a double cannot hold. Only long numbers or ones with an
// exponent can be, so the others are not converted.
bool overflows(std::string_view number) {
  // The largest double is about 1.8e308, which takes 309 digits, so a shorter number without an
  // exponent cannot overflow.
  if (number.size() < 300 && number.find_first_of("eE") == std::string_view::npos) return false;
  // strtod would accept a valid beginning and ignore the rest, so a malformed token such as
  // "1e999-" is left as it is for the parser to refuse.
  if (!json_number_form(number)) return false;
  return std::isinf(std::strtod(std::string(number).c_str(), nullptr));
}

// Builds the repaired text lazily: nothing is copied until the first repair.
class Repairs {
 public:
  explicit Repairs(std::string_view text) : text_(text) {}

  void replace(std::size_t from, std::size_t to, std::string_view with) {
    if (!out_) {
      out_.emplace();
      out_->reserve(text_.size() + 64);
    }
    // Needs `from` at or after `copied_`. For [1e999] the call is (1, 6, "null"): "[" and "null"
    // are written, and finish() adds the "]".
    out_->append(text_.substr(copied_, from - copied_)).append(with);
    copied_ = to;
  }

  std::optional<std::string> finish() {
    if (out_) out_->append(text_.substr(copied_));
    return std::move(out_);
  }

 private:
  std::string_view text_;
  std::size_t copied_ = 0;
  std::optional<std::string> out_;
};

// Past the string whose opening quote was just before `i`; repairs its bad characters.
std::size_t skip_string(std::string_view text, std::size_t i, Repairs& repairs) {
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') return i + 1;
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
      const long unit = hex4(text, i + 2);
      const bool high = unit >= 0xD800 && unit <= 0xDBFF;
      // Testing `high` first keeps substr in range: a unit was read, so the text reaches at least
      // to i + 6.
      const long next = high && text.substr(i + 6, 2) == "\\u" ? hex4(text, i + 8) : -1;
      if (high && next >= 0xDC00 && next <= 0xDFFF) {
        i += 12;  // a whole surrogate pair
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        // Takes one escape only, so that a high surrogate followed by a whole pair does not
        // swallow the pair's first half.
        repairs.replace(i, i + 6, "\\ufffd");
        i += 6;
      } else {
        i += 2;  // the parser reads (or refuses) the rest
      }
    } else if (c == '\\') {
      // Steps over the escaped character too, so that \" does not end the string.
      i += 2;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      std::size_t end = i;
      if (utf8::decode(text, end) == utf8::kInvalid) repairs.replace(i, end, utf8::kReplacement);
      i = end;
    } else {
      ++i;
    }
  }
  return i;
}

std::size_t skip_while(std::string_view text, std::size_t i, bool (*in_token)(char)) {
  while (i < text.size() && in_token(text[i])) ++i;
  return i;
}

bool in_number(char c) {
  return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}
bool in_literal(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

JsonScan scan_json_text(std::string_view text, std::size_t max_values) {
  JsonScan scan;
  Repairs repairs(text);
  std::size_t& values = scan.values;
  // The colons seen at each open level: an object's members.
  std::array<std::size_t, kMaxJsonDepth + 1> members{};
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const bool opens_value =
        c == '"' || c == '{' || c == '[' || c == '-' || is_digit(c) || in_literal(c);
    // Counted by first character: {"a":[1,2]} gives 5, for the object, the name, the array and two
    // numbers.
    if (opens_value && ++values > max_values) {
      scan.too_many = true;
      return scan;
    }
    if (c == '"') {
      i = skip_string(text, i + 1, repairs);
    } else if (c == '{' || c == '[') {
      // Level 512 is still accepted, and it is the last slot of `members`; going deeper would
      // index past the array.
      if (++depth > kMaxJsonDepth) {
        scan.too_deep = true;
        return scan;
      }
      // An earlier object at the same level has left its count here.
      members[depth] = 0;
      ++i;
    } else if (c == '}' || c == ']') {
      // A stray closing bracket must not wrap the unsigned depth below zero.
      if (depth > 0) --depth;
      ++i;
    } else if (c == ':') {
      if (depth > 0 && ++members[depth] > kMaxObjectMembers) {
        scan.too_wide = true;
        return scan;
      }
      ++i;
    } else if (c == '-' || is_digit(c)) {
      const std::size_t end = skip_while(text, i, in_number);
      if (overflows(text.substr(i, end - i))) repairs.replace(i, end, "null");
      i = end;
    } else if (in_literal(c)) {
      i = skip_while(text, i, in_literal);
    } else {
      ++i;
    }
  }
  scan.repaired = repairs.finish();
  return scan;
}

}  // namespace korvani
