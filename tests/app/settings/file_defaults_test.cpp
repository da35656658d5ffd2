/*
 * Checks how values from the settings file are added to the options typed on a command line. A
 * table pairs a command and its typed options with file values; from_file wraps the latter as
 * resolved settings, and with_file_defaults merges the two. The full set of options is compared,
 * so one added by mistake fails as surely as one left out.
 */
#include "app/settings/file_defaults.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvani {
namespace {

// Builds settings as if the file had set just these keys; the others stay as a new Settings has
// them. The key's enum value is its index in the array.
Settings from_file(std::map<SettingKey, std::string> values) {
  Settings settings;
  for (const auto& [key, value] : values) {
    settings.keys[static_cast<std::size_t>(key)] = {value, Origin::file, "config.toml:1"};
  }
  return settings;
}

// What the file adds to a command line, as the options it stands for.
TEST(FileDefaults, FillOnlyWhatTheCommandLineLeftOutAndTheCommandTakes) {
  using Values = std::map<std::string, std::string, std::less<>>;
  struct Case {
    std::string what;
    Command command;
    Values given;
    std::map<SettingKey, std::string> file;
    Values expected;
  };
  // Shared by several cases, so their results differ only by the command and what was typed.
  const std::map<SettingKey, std::string> csv_month = {{SettingKey::format, "csv"},
                                                       {SettingKey::period, "last-month"}};
  // A typed option keeps its value, and some typed options also keep out a different one: --month
  // leaves no room for the file's period, and an output name ending in .ICS settles the format, in
  // any case of letters, while .txt does not. A word the command doesn't know is dropped silently,
  // as ics is for the report and chart for the shifts. Workdays are added only beside an expect,
  // typed or from the file: with "8/day" typed, "mon-thu" is added; with neither, it is left out.
  for (const Case& c : {
           Case{"both",
                Command::report,
                {},
                csv_month,
                {{"--format", "csv"}, {"--period", "last-month"}}},
           Case{"the line's format",
                Command::report,
                {{"--format", "json"}},
                csv_month,
                {{"--format", "json"}, {"--period", "last-month"}}},
           Case{"a name that chooses",
                Command::shifts,
                {{"--output", "x.ICS"}},
                csv_month,
                {{"--output", "x.ICS"}, {"--period", "last-month"}}},
           Case{"a name that does not",
                Command::shifts,
                {{"--output", "x.txt"}},
                csv_month,
                {{"--output", "x.txt"}, {"--format", "csv"}, {"--period", "last-month"}}},
           Case{"any period option",
                Command::report,
                {{"--month", "2026-11"}},
                csv_month,
                {{"--month", "2026-11"}, {"--format", "csv"}}},
           Case{"the shifts' own words",
                Command::report,
                {},
                {{SettingKey::format, "ics"}, {SettingKey::period, "next-14"}},
                {}},
           Case{"the report's own words",
                Command::shifts,
                {},
                {{SettingKey::format, "chart"}, {SettingKey::expect, "40"}},
                {}},
           Case{"workdays beside the file's expect",
                Command::report,
                {},
                {{SettingKey::expect, "40"}, {SettingKey::workdays, "mon-thu"}},
                {{"--expect", "40"}, {"--workdays", "mon-thu"}}},
           Case{"workdays beside the line's expect",
                Command::report,
                {{"--expect", "8/day"}},
                {{SettingKey::workdays, "mon-thu"}},
                {{"--expect", "8/day"}, {"--workdays", "mon-thu"}}},
           Case{"no expect, no workdays",
                Command::report,
                {},
                {{SettingKey::workdays, "mon-thu"}},
                {}},
           Case{"the profile takes none", Command::profile, {}, csv_month, {}},
       }) {
    SCOPED_TRACE(c.what);
    RawOptions raw;
    raw.values = c.given;
    // The result holds the typed options as well as the added ones, so each expected map repeats
    // what was given.
    EXPECT_EQ(with_file_defaults(raw, c.command, from_file(c.file)).values, c.expected);
  }
}

}  // namespace
}  // namespace korvani
