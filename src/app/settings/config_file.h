#pragma once
// The settings file, config.toml: its keys at the top and in [accounts.NAME] tables, each
// value checked as the option or variable it stands for would be, beside the line it is on.
// Pure but for the zone files a time_zone is looked up in.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace korvani {

// The keys a level of the file may hold, in the order `korvani config` lists them.
enum class SettingKey {
  base_url,
  email,
  password_command,
  time_zone,
  format,
  period,
  expect,
  workdays
};
inline constexpr std::size_t kKeyCount = 8;
inline constexpr SettingKey kKeys[kKeyCount] = {
    SettingKey::base_url, SettingKey::email,  SettingKey::password_command, SettingKey::time_zone,
    SettingKey::format,   SettingKey::period, SettingKey::expect,           SettingKey::workdays};

// "base_url" for SettingKey::base_url.
std::string_view key_name(SettingKey key);

// A value of the file, as text, and the line it stands on (from 1).
struct FileValue {
  std::string text;
  std::size_t line = 0;
};

// The keys of the file's top level or of one account.
struct FileLevel {
  std::array<std::optional<FileValue>, kKeyCount> values;

  const std::optional<FileValue>& operator[](SettingKey key) const {
    return values[static_cast<std::size_t>(key)];
  }
};

struct FileAccount {
  std::string name;
  FileLevel level;
};

struct ConfigFile {
  FileLevel top;
  std::vector<FileAccount> accounts;  // in the file's order
  std::optional<FileValue> default_account;

  // The account named `name`, if the file has it.
  const FileAccount* account(std::string_view name) const;
  // The accounts' names, in the file's order.
  std::vector<std::string_view> account_names() const;
};

inline constexpr std::size_t kMaxConfigFileBytes = 64 * 1024;

// `text` read as TOML and checked, or "LINE: what is wrong" naming the key: TOML that cannot be
// read, an unknown key (with the one meant), a value of the wrong type, or one its option or
// variable would refuse. A time_zone is looked up below `zoneinfo`. The password is no key:
// password_command gives it.
Result<ConfigFile> parse_config(std::string_view text, const std::filesystem::path& zoneinfo);

}  // namespace korvani
