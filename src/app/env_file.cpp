/*
 * Reads the sign-in e-mail and password from the text of a .env file and keeps track of what was
 * passed over. Text is split into lines, each line into a key and a value, and the pairs are then
 * sorted into the two known fields or the list of ignored keys. Malformed lines are dropped
 * silently, while ignored keys and an unreadable file end up in the notes.
 */
#include "app/env_file.h"

#include <algorithm>
#include <optional>

#include "app/regular_file.h"
#include "util/text.h"

namespace korvani {
namespace {

bool valid_key(std::string_view key) {
  // The empty check must come first, as key[0] needs a character to read.
  if (key.empty() || is_digit(key[0])) return false;
  return std::all_of(key.begin(), key.end(), [](char c) { return is_ascii_alnum(c) || c == '_'; });
}

// A quoted value ends at its closing quote; an unquoted one at a " #" comment.
std::optional<std::string> read_value(std::string_view raw) {
  if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
    // The search starts at 1 to pass the opening quote and looks for the same kind, so "it's" in
    // double quotes keeps its apostrophe. There are no escapes: the first matching quote ends the
    // value, and only a comment may follow it.
    const auto close = raw.find(raw[0], 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (!trim(raw.substr(close + 1)).empty() && trim(raw.substr(close + 1))[0] != '#') {
      return std::nullopt;
    }
    return std::string(raw.substr(1, close - 1));
  }
  // The space is part of the match, so a#b stays whole while "a #b" gives "a". With no match,
  // substr takes the entire text.
  const auto comment = raw.find(" #");
  return std::string(trim(raw.substr(0, comment)));
}

std::optional<std::pair<std::string, std::string>> parse_line(std::string_view line) {
  line = trim(line);
  if (line.empty() || line[0] == '#') return std::nullopt;
  if (line.starts_with("export ")) line = trim(line.substr(7));
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto key = trim(line.substr(0, eq));
  if (!valid_key(key)) return std::nullopt;
  auto value = read_value(trim(line.substr(eq + 1)));
  if (!value) return std::nullopt;
  return std::pair{std::string(key), std::move(*value)};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_env_file(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> result;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (auto entry = parse_line(text.substr(0, end))) result.push_back(std::move(*entry));
    // The last line may lack a newline; stopping here also keeps end + 1 from wrapping round to 0,
    // which would loop forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

EnvFile env_file_from_text(std::string_view text) {
  EnvFile file;
  for (auto& [key, value] : parse_env_file(text)) {
    if (key == "KORVANI_EMAIL" || key == "KORVANI_PASSWORD") {
      auto& field = key == "KORVANI_EMAIL" ? file.email : file.password;
      // The last line for a key wins, even an empty one: KORVANI_EMAIL=a followed by
      // KORVANI_EMAIL= leaves no e-mail.
      field = value.empty() ? std::nullopt : std::optional(std::move(value));
    } else if (std::find(file.ignored.begin(), file.ignored.end(), key) == file.ignored.end()) {
      file.ignored.push_back(std::move(key));
    }
  }
  return file;
}

EnvFile read_env_file(const char* path) {
  FileText read = read_regular_file(path, kMaxEnvFileBytes);
  if (!read.text) {
    EnvFile skipped;
    // A missing file is normal and leaves no note; any other failure to read keeps its reason for
    // env_file_notes.
    if (!read.missing) skipped.skipped = std::move(read.error);
    return skipped;
  }
  return env_file_from_text(*read.text);
}

std::vector<std::string> env_file_notes(const EnvFile& file) {
  std::vector<std::string> notes;
  if (!file.skipped.empty()) notes.push_back("Skipped .env: " + file.skipped);
  if (!file.ignored.empty()) {
    std::string keys;
    for (const std::string& key : file.ignored) keys += (keys.empty() ? "" : ", ") + key;
    notes.push_back("Ignored in .env: " + keys +
                    " (only KORVANI_EMAIL and KORVANI_PASSWORD are read there)");
  }
  return notes;
}

}  // namespace korvani
