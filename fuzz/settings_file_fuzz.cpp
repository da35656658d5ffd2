// The settings file's reader over arbitrary text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings/config_file.h"
#include "fuzz_checks.h"

using namespace korvani;

namespace {

// One more than the newlines, so empty text has one line and "a\n" has two.
std::size_t line_count(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void check_level(const FileLevel& level, std::size_t lines) {
  for (const auto& value : level.values) {
    if (!value) continue;
    fuzz::require(value->line >= 1 && value->line <= lines, "a value names a line of the file");
  }
}

}  // namespace

// Checks both outcomes of parse_config: a refusal must open with a usable line number, and an
// accepted file must agree with itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = line_count(text);
  const auto file = parse_config(text, "/usr/share/zoneinfo");
  if (!file) {
    const std::string& error = file.error();
    // The first ": " ends the number, so the message after it may hold others. The number must not
    // be empty, since all_of would pass an empty one.
    const std::size_t colon = error.find(": ");
    fuzz::require(colon != std::string::npos && colon > 0, "a refusal starts with its line");
    const std::string number = error.substr(0, colon);
    fuzz::require(
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }),
        "a refusal's line is a number");
    // Nine digits fit even a 32-bit unsigned long, so stoul cannot throw; a longer number becomes
    // 0 and fails the next check.
    const unsigned long line = number.size() <= 9 ? std::stoul(number) : 0;
    // One past the last counted line is accepted too.
    fuzz::require(line >= 1 && line <= lines + 1, "a refusal names a line of the file");
    return 0;
  }
  check_level(file->top, lines);
  for (const FileAccount& account : file->accounts) {
    check_level(account.level, lines);
    // Compares addresses: of two accounts with one name, the lookup can give only one, and the
    // other fails here.
    fuzz::require(file->account(account.name) == &account, "account names are unique");
  }
  if (file->default_account) {
    fuzz::require(file->account(file->default_account->text) != nullptr,
                  "the default account is one of the file's");
  }
  return 0;
}
