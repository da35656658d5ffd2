/*
 * Adds values from the settings file to the options of a command line, as if they had been typed
 * there. Only values whose origin is the file are used, and an option already given is left as it
 * is. Expect must be settled before workdays, which is added only if an --expect is there by then.
 */
#include "app/settings/file_defaults.h"

#include <algorithm>

#include "app/command_line/option_values.h"

namespace korvani {
namespace {

// The file's value of `key`, if the file gave it.
const std::string* file_value(const Settings& settings, SettingKey key) {
  const Sourced& setting = settings[key];
  // Null for a value from any other origin; otherwise a pointer into `settings`, good only as long
  // as that is.
  return setting.origin == Origin::file ? &*setting.value : nullptr;
}

bool takes_option(std::string_view option, Command command) {
  return takes(option_named(option)->takers, command);
}

bool takes_word(std::string_view option, std::string_view word, Command command) {
  const auto words = word_names(option_named(option)->words, command);
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool period_given(const RawOptions& raw) {
  return std::any_of(raw.values.begin(), raw.values.end(), [](const auto& value) {
    // Any option of the group counts as a choice of period, not just --period itself.
    const OptionSpec* option = option_named(value.first);
    return option != nullptr && option->group == "period";
  });
}

// `option` as `value` when the command takes it and the line did not give it.
void add(RawOptions& raw, std::string_view option, const std::string* value, Command command) {
  // The line's own value wins, and a command that doesn't take the option never sees it.
  if (value == nullptr || !takes_option(option, command) || raw.value(option) != nullptr) return;
  raw.values.emplace(std::string(option), *value);
}

}  // namespace

RawOptions with_file_defaults(RawOptions raw, Command command, const Settings& settings) {
  const std::string* period = file_value(settings, SettingKey::period);
  if (period != nullptr && !period_given(raw) && takes_word("--period", *period, command)) {
    add(raw, "--period", period, command);
  }
  const std::string* format = file_value(settings, SettingKey::format);
  const std::string* output = raw.value("--output");
  // Only an output name with a data extension sets the file's format aside; with any other name
  // the format still applies.
  const bool named = output != nullptr && data_extension(*output);
  if (format != nullptr && !named && takes_word("--format", *format, command)) {
    add(raw, "--format", format, command);
  }
  add(raw, "--expect", file_value(settings, SettingKey::expect), command);
  // True for an --expect from the line or from the file just above; without either, the file's
  // workdays are left out.
  if (raw.value("--expect") != nullptr) {
    add(raw, "--workdays", file_value(settings, SettingKey::workdays), command);
  }
  return raw;
}

}  // namespace korvani
