/*
 * Checks how one set of settings is resolved from the command line, environment variables, the
 * .env file and the settings file, and that each value remembers where it came from. Tests
 * describe their inputs in a Sources, and resolve turns it into the arguments of resolve_settings,
 * with a map standing in for the real environment. An account is chosen first, by option, variable
 * or the file's default, and its values then come before those at the file's top. The origin and
 * place recorded on the way are what later messages about a setting are built from.
 */
#include "app/settings/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/process/credentials.h"

namespace korvani {
namespace {

const char* const kFile = R"(email = "top@example.test"
time_zone = "Europe/Berlin"
format = "json"
default_account = "home"
[accounts.home]
email = "home@example.test"
[accounts.work]
email = "work@example.test"
base_url = "https://work.example.test"
password_command = "pass show work"
)";

// Left empty, this means the file is there and nothing else is given, so a test states only what
// differs.
struct Sources {
  bool file = true;
  std::optional<std::string> option = {};
  std::map<std::string, std::string> env = {};
  std::optional<std::string> env_file_email = {};
  std::optional<std::string> env_file_password = {};
};

Result<Settings> resolve(const Sources& given) {
  // Parsed once and kept for the whole run, as the settings are resolved from a pointer to it. The
  // result is used unchecked, so kFile must remain a text that parses.
  static const ConfigFile file = *parse_config(kFile, "/usr/share/zoneinfo");
  // A null file means there is none; the path is passed all the same, because the message for an
  // account that cannot be found names it.
  return resolve_settings({.file = given.file ? &file : nullptr,
                           .file_path = "/home/u/.config/korvani/config.toml",
                           .account_option = given.option,
                           .env = [&](const char* name) -> std::optional<std::string> {
                             // A variable set to an empty text is returned as such, not as
                             // missing. The resolver needs the difference: an empty KORVANI_EMAIL
                             // is passed over, while an empty TZ counts.
                             const auto found = given.env.find(name);
                             if (found == given.env.end()) return std::nullopt;
                             return found->second;
                           },
                           .env_file_email = given.env_file_email,
                           .env_file_password = given.env_file_password});
}

// Command line, then environment, then .env (credentials only), then the account, then the
// file's top, then nothing.
TEST(Settings, EachComesFromTheFirstPlaceThatHasIt) {
  // The place is checked with the value, since the same value could come from the wrong source
  // unnoticed.
  struct Case {
    std::string what;
    Sources sources;
    SettingKey key;
    std::optional<std::string> value;
    Origin origin;
    std::string where;
  };
  const std::string at = "/home/u/.config/korvani/config.toml:";
  const std::map<std::string, std::string> work = {{"KORVANI_ACCOUNT", "work"}};
  for (const Case& c : {
           Case{"default account",
                {},
                SettingKey::email,
                "home@example.test",
                Origin::file,
                at + "6"},
           Case{"option beats variable",
                {.option = "work", .env = {{"KORVANI_ACCOUNT", "home"}}},
                SettingKey::email,
                "work@example.test",
                Origin::file,
                at + "8"},
           Case{"variable chooses",
                {.env = work},
                SettingKey::base_url,
                "https://work.example.test",
                Origin::file,
                at + "9"},
           Case{"environment beats .env",
                {.env = {{"KORVANI_EMAIL", "env@example.test"}},
                .env_file_email = "dot@example.test"},
                SettingKey::email,
                "env@example.test",
                Origin::environment,
                "KORVANI_EMAIL"},
           Case{"an empty variable is none",
                {.env = {{"KORVANI_EMAIL", ""}}, .env_file_email = "dot@example.test"},
                SettingKey::email,
                "dot@example.test",
                Origin::env_file,
                ".env"},
           Case{".env beats the account",
                {.env_file_email = "dot@example.test"},
                SettingKey::email,
                "dot@example.test",
                Origin::env_file,
                ".env"},
           Case{"the account's own",
                {.option = "work"},
                SettingKey::password_command,
                "pass show work",
                Origin::file,
                at + "10"},
           Case{"the variable's command",
                {.option = "work", .env = {{"KORVANI_PASSWORD_COMMAND", "x"}}},
                SettingKey::password_command,
                "x",
                Origin::environment,
                "KORVANI_PASSWORD_COMMAND"},
           Case{"the top when the account lacks it",
                {.option = "work"},
                SettingKey::format,
                "json",
                Origin::file,
                at + "3"},
           Case{"the top's zone",
                {},
                SettingKey::time_zone,
                "Europe/Berlin",
                Origin::file,
                at + "2"},
           Case{"TZ wins, even empty",
                {.env = {{"TZ", ""}}},
                SettingKey::time_zone,
                "",
                Origin::environment,
                "TZ"},
           Case{"nothing sets it", {}, SettingKey::base_url, std::nullopt, Origin::unset, ""},
           Case{"no file", {.file = false}, SettingKey::email, std::nullopt, Origin::unset, ""},
           Case{"no file, the variable",
                {.file = false, .env = {{"KORVANI_BASE_URL", "https://b"}}},
                SettingKey::base_url,
                "https://b",
                Origin::environment,
                "KORVANI_BASE_URL"},
       }) {
    SCOPED_TRACE(c.what);
    const auto settings = resolve(c.sources);
    ASSERT_TRUE(settings.has_value()) << settings.error();
    const Sourced& setting = (*settings)[c.key];
    // An empty value and no value differ here: the empty TZ gives "" from the environment, an
    // unset key gives nullopt.
    EXPECT_EQ(setting.value, c.value);
    EXPECT_EQ(setting.origin, c.origin);
    EXPECT_EQ(setting.where, c.where);
  }
}

TEST(Settings, ThePasswordComesFromTheEnvironmentThenDotEnvOnly) {
  // Both sources hold a password, so this shows their order; the next line shows .env filling in
  // when the variable is absent.
  EXPECT_EQ(
      resolve({.env = {{"KORVANI_PASSWORD", "a"}}, .env_file_password = "b"})->password.origin,
      Origin::environment);
  EXPECT_EQ(resolve({.env_file_password = "b"})->password.value, "b");
  // The work account has a password_command, but that is a setting of its own and leaves the
  // password unset.
  EXPECT_EQ(resolve({.option = "work"})->password.origin, Origin::unset);
}

// A failing password command is named where it was set.
TEST(Settings, ThePasswordCommandIsNamedWhereItWasSet) {
  // A command from the file is named by its key with file and line; one from the environment,
  // below, by its variable alone.
  EXPECT_EQ(given_credentials(*resolve({.option = "work"})).password_command_name,
            "password_command (/home/u/.config/korvani/config.toml:10)");
  EXPECT_EQ(given_credentials(*resolve({.env = {{"KORVANI_PASSWORD_COMMAND", "x"}}}))
                .password_command_name,
            "KORVANI_PASSWORD_COMMAND");
}

TEST(Settings, TheAccountChosenAndAnUnknownOne) {
  EXPECT_EQ(resolve({})->account.where, "/home/u/.config/korvani/config.toml:4");
  EXPECT_EQ(resolve({.option = "work"})->account.value, "work");
  // Having no file and no account named is no error, only no account; naming one without a file is
  // refused below.
  EXPECT_FALSE(resolve({.file = false})->account.value.has_value());
  struct Case {
    Sources sources;
    std::string error;
  };
  // The message shows how the wrong name was given: a variable is named in front, an option is
  // not. Where there is a file, its accounts are listed; where there is none, its path is given
  // instead.
  for (
      const Case& c : {
          Case{{.option = "wrk"},
               "Unknown account: wrk. Did you mean 'work'? (accounts: home, work)"},
          Case{
              {.env = {{"KORVANI_ACCOUNT", "hme"}}},
              "KORVANI_ACCOUNT: Unknown account: hme. Did you mean 'home'? (accounts: home, work)"},
          Case{
              {.file = false, .option = "work"},
              "Unknown account: work (there is no /home/u/.config/korvani/config.toml to name it)"},
      }) {
    const auto settings = resolve(c.sources);
    // Stops here on a success, as there would be no error to compare.
    ASSERT_FALSE(settings.has_value());
    EXPECT_EQ(settings.error(), c.error);
  }
}

}  // namespace
}  // namespace korvani
