/*
 * Gathers the settings of a run in a fixed order: the settings file, then .env, then the choice
 * between all sources by resolve_settings, and last the time zone. A settings file that is refused
 * ends the loading before .env is read. Failures come back as a line ready to show, while notes on
 * .env are printed on the way and stop nothing.
 */
#include "app/settings/run_settings.h"

#include <cstdlib>
#include <ctime>

#include "app/process/env_file.h"
#include "app/process/environment.h"
#include "app/process/time_zone.h"
#include "app/settings/config_place.h"

namespace korvani {
namespace {

// The C library reads TZ when it first needs the zone, which it has not yet done.
void take_time_zone(const Settings& settings) {
  const Sourced& zone = settings[SettingKey::time_zone];
  // A zone from another origin leaves TZ as it stands.
  if (zone.origin != Origin::file) return;
  setenv("TZ", zone.value->c_str(), 1);
  tzset();
}

}  // namespace

Result<std::optional<ConfigFile>> read_config_file(const std::filesystem::path& path) {
  auto text = read_trusted_config(path);
  if (!text) return failure(std::move(text.error()));
  if (!*text) return std::nullopt;
  auto file = parse_config(**text, zoneinfo_folder());
  // The parser's message begins with the line number, so the result reads like "korvani:
  // /home/me/.config/korvani/config.toml:12: email: ...".
  if (!file) return failure("korvani: " + path.string() + ":" + file.error());
  return std::move(*file);
}

Result<Settings> load_settings(const std::optional<std::string>& account_option,
                               Console& messages) {
  const std::optional<std::filesystem::path> path = this_config_path();
  std::optional<ConfigFile> file;
  // Without a path `file` stays empty, and the run goes on with .env and the environment alone.
  if (path) {
    auto read = read_config_file(*path);
    if (!read) return failure(std::move(read.error()));
    file = std::move(*read);
  }
  const EnvFile env_file = read_env_file(".env");
  for (const std::string& note : env_file_notes(env_file)) messages.print({{note, Style::dim}});
  if (const auto exposed = env_file_exposure(env_file)) {
    messages.print({{*exposed, Style::yellow}});
  }
  auto settings = resolve_settings({.file = file ? &*file : nullptr,
                                    .file_path = path,
                                    .account_option = account_option,
                                    .env = [](const char* name) { return env_value(name); },
                                    .env_file_email = env_file.email,
                                    .env_file_password = env_file.password});
  if (!settings) return failure("korvani: " + settings.error());
  // Has to follow resolve_settings, since only its result tells whether the file's zone was the
  // one chosen.
  take_time_zone(*settings);
  return settings;
}

}  // namespace korvani
