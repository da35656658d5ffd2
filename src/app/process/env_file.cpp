#include "app/process/env_file.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/process/regular_file.h"
#include "util/text.h"

namespace korvani {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Line numbers named in one note; a file of many more is not a .env anyone wrote.
constexpr std::size_t kNamedLines = 5;

bool is_blank(char c) { return kBlanks.find(c) != std::string_view::npos; }

bool valid_key(std::string_view key) {
  if (key.empty() || is_digit(key[0])) return false;
  return std::all_of(key.begin(), key.end(), [](char c) { return is_ascii_alnum(c) || c == '_'; });
}

// Nothing after a closing quote but blanks and a comment.
bool ends_quoted_value(std::string_view rest) {
  rest = trim(rest);
  return rest.empty() || rest[0] == '#';
}

// Inside double quotes a backslash keeps its meaning from the shell: before " \ $ or ` it
// stands for that character, before anything else it is itself. No value when unclosed.
std::optional<std::string> read_double_quoted(std::string_view raw) {
  std::string value;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (raw[i] == '"') {
      if (!ends_quoted_value(raw.substr(i + 1))) return std::nullopt;
      return value;
    }
    if (raw[i] == '\\' && i + 1 < raw.size() &&
        std::string_view("\"\\$`").find(raw[i + 1]) != std::string_view::npos) {
      ++i;
    }
    value += raw[i];
  }
  return std::nullopt;
}

// A quoted value ends at its closing quote (single quotes take everything between them as it
// stands); an unquoted one at a "#" after a blank.
std::optional<std::string> read_value(std::string_view raw) {
  if (!raw.empty() && raw[0] == '"') return read_double_quoted(raw);
  if (!raw.empty() && raw[0] == '\'') {
    const auto close = raw.find('\'', 1);
    if (close == std::string_view::npos || !ends_quoted_value(raw.substr(close + 1))) {
      return std::nullopt;
    }
    return std::string(raw.substr(1, close - 1));
  }
  std::size_t comment = raw.find('#');
  while (comment != std::string_view::npos && (comment == 0 || !is_blank(raw[comment - 1]))) {
    comment = raw.find('#', comment + 1);
  }
  return std::string(trim(raw.substr(0, comment)));
}

// "export" and the blanks after it, as a shell script would have them.
std::string_view without_export(std::string_view line) {
  constexpr std::string_view kExport = "export";
  if (line.size() > kExport.size() && line.starts_with(kExport) && is_blank(line[kExport.size()])) {
    return trim(line.substr(kExport.size()));
  }
  return line;
}

std::optional<std::pair<std::string, std::string>> parse_assignment(std::string_view line) {
  line = without_export(line);
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto key = trim(line.substr(0, eq));
  if (!valid_key(key)) return std::nullopt;
  auto value = read_value(trim(line.substr(eq + 1)));
  if (!value) return std::nullopt;
  return std::pair{std::string(key), std::move(*value)};
}

// "line 3", "lines 3 and 5", "lines 1, 2, 3, 4, 5 and 7 more".
std::string line_numbers(const std::vector<std::size_t>& lines) {
  const std::size_t named = std::min(lines.size(), kNamedLines);
  std::string text = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (lines.size() > named) text += fmt::format(" and {} more", lines.size() - named);
  return text;
}

}  // namespace

EnvAssignments parse_env_file(std::string_view text) {
  EnvAssignments result;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (std::size_t number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    if (!line.empty() && line[0] != '#') {
      if (auto entry = parse_assignment(line)) {
        result.pairs.push_back(std::move(*entry));
      } else {
        result.unread_lines.push_back(number);
      }
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

EnvFile env_file_from_text(std::string_view text) {
  EnvFile file;
  EnvAssignments parsed = parse_env_file(text);
  for (auto& [key, value] : parsed.pairs) {
    if (key == "KORVANI_EMAIL" || key == "KORVANI_PASSWORD") {
      auto& field = key == "KORVANI_EMAIL" ? file.email : file.password;
      field = value.empty() ? std::nullopt : std::optional(std::move(value));
    } else if (std::find(file.ignored.begin(), file.ignored.end(), key) == file.ignored.end()) {
      file.ignored.push_back(std::move(key));
    }
  }
  file.unread_lines = std::move(parsed.unread_lines);
  return file;
}

EnvFile read_env_file(const char* path) {
  Result<std::optional<OwnedText>> read = read_owned_file(path, kMaxEnvFileBytes);
  if (!read) {
    EnvFile skipped;
    skipped.readable = failure(std::move(read.error()));
    return skipped;
  }
  if (!*read) return {};  // no .env: nothing to say
  EnvFile file = env_file_from_text((*read)->text);
  file.others_may_read = ((*read)->mode & (S_IRGRP | S_IROTH)) != 0;
  file.path = path;
  return file;
}

std::optional<std::string> env_file_exposure(const EnvFile& file) {
  if (!file.password || !file.others_may_read) return std::nullopt;
  // Named whole: a line in a mail from cron does not say which folder the job ran in.
  std::error_code error;
  const auto absolute = std::filesystem::absolute(file.path, error);
  const std::string path = error ? file.path : absolute.string();
  return "korvani: " + path + " holds the password and others may read it; run: chmod 600 " + path;
}

std::vector<std::string> env_file_notes(const EnvFile& file) {
  std::vector<std::string> notes;
  if (!file.readable) notes.push_back("korvani: Skipped .env: " + file.readable.error());
  if (!file.ignored.empty()) {
    std::string keys;
    for (const std::string& key : file.ignored) keys += (keys.empty() ? "" : ", ") + key;
    notes.push_back("korvani: Ignored in .env: " + keys +
                    " (only KORVANI_EMAIL and KORVANI_PASSWORD are read there; other settings "
                    "belong in the settings file: korvani help config)");
  }
  if (!file.unread_lines.empty()) {
    notes.push_back("korvani: " + line_numbers(file.unread_lines) + " of .env could not be read");
  }
  return notes;
}

}  // namespace korvani
