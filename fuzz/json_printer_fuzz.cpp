// The JSON printer over arbitrary strings: as a JSON document, and as a key and a string
// value. What it prints is harmless, and a document reads back as the same value.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "terminal/json_printer.h"
#include "util/json.h"

using namespace korvani;

namespace {

std::string joined(const std::vector<std::vector<Span>>& lines) {
  std::string text;
  for (const auto& line : lines) {
    for (const Span& span : line) text += span.text;
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json member = Json::object();
  member[std::string(text)] = std::string(text);
  fuzz::require_harmless(render_json(member));

  const auto document = parse_json(text).value;
  if (!document) return 0;
  const auto lines = render_json(*document);
  fuzz::require_harmless(lines);
  const auto again = parse_json(joined(lines)).value;
  fuzz::require(again && *again == *document, "the printed document reads back the same");
  return 0;
}
