#pragma once
// The settings a run uses and where each came from: the command line, then the environment,
// then .env (the credentials only), then the chosen account of the settings file, then the
// file's top level. Pure: every source is handed in.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/settings/config_file.h"
#include "util/result.h"

namespace korvani {

// Where a setting came from, the weakest first.
enum class Origin { unset, file, env_file, environment, option };

struct Sourced {
  std::optional<std::string> value;
  Origin origin = Origin::unset;
  // The variable or option ("KORVANI_EMAIL", "--account"), or "PATH:LINE" in the file.
  std::string where;
};

struct Settings {
  std::optional<std::filesystem::path> file;  // where the settings file is looked for
  bool file_found = false;                    // whether it was there, and read
  Sourced account;                            // the account chosen, if any
  std::array<Sourced, kKeyCount> keys;        // by SettingKey
  Sourced password;                           // its value is the password: never shown

  const Sourced& operator[](SettingKey key) const { return keys[static_cast<std::size_t>(key)]; }
};

struct SettingsSources {
  const ConfigFile* file = nullptr;  // none when there is no settings file
  std::optional<std::filesystem::path> file_path;
  std::optional<std::string> account_option;  // --account
  // A variable of the environment when set, empty or not.
  std::function<std::optional<std::string>(const char*)> env;
  std::optional<std::string> env_file_email;  // KORVANI_EMAIL of .env
  std::optional<std::string> env_file_password;
};

// The environment variable that stands for `key`, if any ("TZ" for time_zone).
const char* key_variable(SettingKey key);

// The settings of the account --account, KORVANI_ACCOUNT or the file's default_account names
// (none when none does), or a one-line message: an account the file does not hold, with the
// one meant and those it holds. A variable set but empty counts as not set, but for TZ, which
// the C library reads even empty.
Result<Settings> resolve_settings(const SettingsSources& sources);

}  // namespace korvani
