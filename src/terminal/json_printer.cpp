#include "terminal/json_printer.h"

#include <string>

#include "terminal/printable.h"

namespace korvani {
namespace {

constexpr Style kKeyStyle = Style::bold_blue;
constexpr Style kStringStyle = Style::green;
constexpr Style kNumberStyle = Style::cyan;
constexpr Style kLiteralStyle = Style::magenta;  // true, false, null

// A JSON string literal, escaped as JSON, then made printable with escapes JSON reads back
// (JSON escaping leaves DEL, C1 controls such as U+009B and invisible characters as they are;
// invalid UTF-8 becomes U+FFFD).
std::string quoted(const std::string& text) {
  return printable_json(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
}

Span scalar(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return {quoted(value.get_ref<const std::string&>()), kStringStyle};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return {value.dump(), kNumberStyle};
    case Json::value_t::boolean:
    case Json::value_t::null:
      return {value.dump(), kLiteralStyle};
    default:  // binary, discarded, or an empty object or array
      return {printable_json(value.dump(-1, ' ', false, Json::error_handler_t::replace)),
              Style::plain};
  }
}

// An object or array whose members are being printed.
struct Open {
  const Json* container;
  Json::const_iterator next;
  std::size_t depth;
  bool comma_after;  // whether its closing bracket is followed by a comma
};

}  // namespace

std::vector<std::vector<Span>> render_json(const Json& value) {
  std::vector<std::vector<Span>> lines;
  // An explicit stack instead of recursion: documents thousands of levels deep print
  // without exhausting the call stack.
  std::vector<Open> stack;

  const auto start_line = [&](std::size_t depth) -> std::vector<Span>& {
    lines.emplace_back();
    if (depth > 0) lines.back().push_back({std::string(2 * depth, ' '), Style::plain});
    return lines.back();
  };
  const auto begin_value = [&](const Json& v, std::size_t depth, const std::string* key,
                               bool comma_after) {
    std::vector<Span>& line = start_line(depth);
    if (key != nullptr) {
      line.push_back({quoted(*key), kKeyStyle});
      line.push_back({": ", Style::plain});
    }
    if (v.is_structured() && !v.empty()) {
      line.push_back({v.is_object() ? "{" : "[", Style::plain});
      stack.push_back({&v, v.cbegin(), depth, comma_after});
      return;
    }
    line.push_back(scalar(v));
    if (comma_after) line.push_back({",", Style::plain});
  };

  begin_value(value, 0, nullptr, false);
  while (!stack.empty()) {
    Open& open = stack.back();
    if (open.next == open.container->cend()) {
      std::vector<Span>& line = start_line(open.depth);
      line.push_back({open.container->is_object() ? "}" : "]", Style::plain});
      if (open.comma_after) line.push_back({",", Style::plain});
      stack.pop_back();
      continue;
    }
    const auto member = open.next++;
    const bool comma_after = open.next != open.container->cend();
    const std::size_t depth = open.depth + 1;
    const bool in_object = open.container->is_object();
    // `open` may dangle once begin_value pushes; nothing of it is used after this.
    const std::string key = in_object ? member.key() : std::string();
    begin_value(*member, depth, in_object ? &key : nullptr, comma_after);
  }
  return lines;
}

}  // namespace korvani
