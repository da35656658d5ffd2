/*
 * Answers `korvani config` in one of three ways: the settings with their origins, the settings
 * file's path, or its account names. config_run picks the way and returns it as a run. Only the
 * settings view goes through run_configured; the other two look up the file's place themselves, so
 * they do not depend on an account being usable. settings_lines makes the lines without printing,
 * and show_settings gives it the defaults.
 */
#include "app/commands/config_command.h"

#include <cstdio>

#include "app/command_line/option_values.h"
#include "app/commands/command_output.h"
#include "app/commands/command_run.h"
#include "app/process/time_zone.h"
#include "app/settings/config_place.h"
#include "app/settings/run_settings.h"
#include "client/korvani_client.h"

namespace korvani {
namespace {

constexpr std::size_t kKeyWidth = 18;

// Pads the key so that values line up: time_zone has 9 letters and gets 9 spaces. A key of 18
// letters or more still gets one space, so key and value never touch.
std::vector<Span> line(std::string_view key, std::string value, std::string from = {}) {
  std::string name(key);
  name.resize(std::max(kKeyWidth, name.size() + 1), ' ');
  std::vector<Span> spans{{name + value}};
  if (!from.empty()) spans.push_back({"  (" + from + ")", Style::dim});
  return spans;
}

std::string origin(const Sourced& setting) {
  return setting.origin == Origin::unset ? "default" : setting.where;
}

// What the key is when nothing sets it.
std::string default_value(SettingKey key, const SettingDefaults& defaults) {
  // An empty result means the key has no default; settings_lines then shows it as "not set".
  switch (key) {
    case SettingKey::base_url:
      return defaults.base_url;
    case SettingKey::time_zone:
      return defaults.time_zone;
    case SettingKey::format:
      return "table";
    case SettingKey::period:
      return "this-month for the report, next-14 for shifts";
    case SettingKey::workdays:
      return "mon-fri";
    default:
      return {};
  }
}

// Tells only where the password would come from, never the password. One from the environment or
// .env is named ahead of password_command, even when both are set.
std::string password_source(const Settings& settings) {
  switch (settings.password.origin) {
    case Origin::environment:
      return "from the environment";
    case Origin::env_file:
      return "from .env";
    default:
      return settings[SettingKey::password_command].value ? "from password_command" : "not set";
  }
}

ExitStatus print_path() {
  const auto path = this_config_path();
  if (!path) {
    std::fputs("korvani: no home folder to look for the settings file in\n", stderr);
    return ExitStatus::usage;
  }
  return print_text(path->string() + "\n");
}

ExitStatus print_accounts() {
  const auto path = this_config_path();
  // No home folder means no accounts: the list is empty and the status ok, unlike for --path,
  // which has nothing to answer with.
  if (!path) return ExitStatus::ok;
  const auto file = read_config_file(*path);
  if (!file) {
    // The file's own text may be in the line: the console shows it harmless.
    Console messages(stderr, ConsoleOptions{});
    messages.print({{file.error()}});
    return ExitStatus::usage;
  }
  std::string names;
  // Two levels: the read went well, but there may still be no file, which prints no names.
  if (*file) {
    for (const std::string_view name : (*file)->account_names()) names += std::string(name) + "\n";
  }
  return print_text(names);
}

ExitStatus show_settings(const RunBase& base) {
  const SettingDefaults defaults{ClientSettings{}.base_url, local_zone_name()};
  Console output(stdout, console_options(base.caps, Stream::output));
  output.print_lines(settings_lines(base.settings, defaults));
  // Taken after printing, so that a failed write can change the status.
  return output_status(ExitStatus::ok, output, "the settings");
}

}  // namespace

std::vector<std::vector<Span>> settings_lines(const Settings& settings,
                                              const SettingDefaults& defaults) {
  std::vector<std::vector<Span>> lines;
  if (!settings.file) {
    lines.push_back(line("file", "none", "no home folder"));
  } else if (!settings.file_found) {
    lines.push_back(line("file", "none", "none at " + settings.file->string()));
  } else {
    lines.push_back(line("file", settings.file->string()));
  }
  lines.push_back(settings.account.value
                      ? line("account", *settings.account.value, settings.account.where)
                      : line("account", "none"));
  for (const SettingKey key : kKeys) {
    const Sourced& setting = settings[key];
    // The password is not one of the keys, so its line is put in just before password_command.
    if (key == SettingKey::password_command)
      lines.push_back(line("password", password_source(settings)));
    if (setting.value) {
      lines.push_back(line(key_name(key), *setting.value, origin(setting)));
    } else if (const std::string fallback = default_value(key, defaults); !fallback.empty()) {
      lines.push_back(line(key_name(key), fallback, "default"));
    } else {
      lines.push_back(line(key_name(key), "not set"));
    }
  }
  return lines;
}

Result<CommandRun> config_run(const RawOptions& raw) {
  if (raw.flag("--path") && raw.flag("--accounts")) {
    return failure("Give one of --path and --accounts.");
  }
  if (raw.flag("--path")) return [](const StandardStreams&) { return print_path(); };
  if (raw.flag("--accounts")) return [](const StandardStreams&) { return print_accounts(); };
  // The account is read from `raw` now and kept in the run, which is called later.
  return [account = account_option(raw)](const StandardStreams&) {
    return run_configured(account, show_settings);
  };
}

}  // namespace korvani
