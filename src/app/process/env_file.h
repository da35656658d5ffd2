#pragma once
// The .env file in the current folder: a place for the credentials, and nothing else.
// Its other keys never reach the process environment, where they could steer the TLS
// library, the proxy or the trust store (a downloaded folder is not trusted).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/result.h"

namespace korvani {

inline constexpr std::size_t kMaxEnvFileBytes = 64 * 1024;

struct EnvAssignments {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::size_t> unread_lines;  // numbered from 1, ascending
};

// The KEY=VALUE lines of `text`, after a UTF-8 byte-order mark: blank lines and "#" comments
// skipped, an optional "export" and blanks before the key, values optionally in single quotes
// (taken as they stand) or double quotes (\" \\ \$ \` give the character after the
// backslash), an unquoted value ending at a "#" after a blank. Every other line is unread.
EnvAssignments parse_env_file(std::string_view text);

struct EnvFile {
  std::optional<std::string> email;       // KORVANI_EMAIL, when filled
  std::optional<std::string> password;    // KORVANI_PASSWORD, when filled
  std::vector<std::string> ignored;       // every other key, once each, in the file's order
  std::vector<std::size_t> unread_lines;  // lines that are no assignment, numbered from 1
  Result<void> readable{};                // whether it was read (or is absent), else why not
  bool others_may_read = false;           // group or others may read the file
  std::string path;                       // as it was read
};

// What the assignments of `text` give (the last of a repeated key wins).
EnvFile env_file_from_text(std::string_view text);

// Reads `path` only when it is a regular file (after links) of at most kMaxEnvFileBytes;
// a FIFO or a device is neither waited on nor read. A missing file gives an empty EnvFile.
EnvFile read_env_file(const char* path);

// The line to show, in yellow, when `file` holds the password and others may read it: it
// names the file by its absolute path and what to run. None otherwise.
std::optional<std::string> env_file_exposure(const EnvFile& file);

// The dim notes to show about `file` on standard error: the keys it ignored (never their
// values), the lines it could not read (by number, never their text), or why it was skipped.
// None when there is nothing to say.
std::vector<std::string> env_file_notes(const EnvFile& file);

}  // namespace korvani
