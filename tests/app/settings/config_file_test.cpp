/*
 * Feeds TOML text straight to parse_config, with no settings file on disk, and checks both
 * outcomes: a parsed file or a message. In a parsed file, values are kept as text beside the line
 * they stood on, either at the top or in the level of their account, and are looked up by
 * SettingKey. A message starts with the number of the line at fault. The first test walks one good
 * text from its top to its accounts; the second runs a table of texts that are refused.
 */
#include "app/settings/config_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvani {
namespace {

using ::testing::HasSubstr;

// The zone folder handed to every parse here; Europe/Berlin must be accepted against it and
// Mars/Olympus refused.
const std::filesystem::path kZoneinfo = "/usr/share/zoneinfo";

TEST(ConfigFile, ReadsTheTopAndEachAccountInTheFilesOrder) {
  const auto file = parse_config(R"(# for cron
time_zone = "Europe/Berlin"
format = "CSV"
default_account = "work"

[accounts.work]
email = "me@work.test"
expect = 37.5
workdays = ["mon", "tue-thu"]

[accounts.home]
expect = 40
period = "last-month"
)",
                                 kZoneinfo);
  ASSERT_TRUE(file.has_value()) << file.error();
  EXPECT_EQ(file->top[SettingKey::time_zone]->text, "Europe/Berlin");
  EXPECT_EQ(file->top[SettingKey::time_zone]->line, 2u);
  EXPECT_EQ(file->top[SettingKey::format]->text, "csv");  // words in any case, as options
  // Only an account sets email, and an account's value must not leak into the top.
  EXPECT_FALSE(file->top[SettingKey::email].has_value());
  // The file's order, not the alphabet's, which would put home first.
  ASSERT_EQ(file->account_names(), (std::vector<std::string_view>{"work", "home"}));
  const FileLevel& work = file->account("work")->level;
  EXPECT_EQ(work[SettingKey::email]->text, "me@work.test");
  EXPECT_EQ(work[SettingKey::expect]->text, "37.5");
  // A list becomes one text joined by commas, so "mon" and "tue-thu" give "mon,tue-thu".
  EXPECT_EQ(work[SettingKey::workdays]->text, "mon,tue-thu");
  EXPECT_EQ(work[SettingKey::workdays]->line, 9u);
  // A whole number gets no decimal point on its way to text, while 37.5 above keeps its fraction.
  EXPECT_EQ(file->account("home")->level[SettingKey::expect]->text, "40");
  EXPECT_EQ(file->default_account->text, "work");
  // An unknown name gives a null pointer and not an error, so a caller has to check before
  // following it.
  EXPECT_EQ(file->account("none"), nullptr);
  // An empty file is valid: it sets nothing.
  EXPECT_TRUE(parse_config("", kZoneinfo).has_value());
}

// Each refusal names the line and the key, and the first by line when there are several.
TEST(ConfigFile, RefusesWhatItCannotUseByLineAndKey) {
  struct Case {
    std::string text;
    std::string error;  // the start of the message
  };
  for (const Case& c : {
           Case{"fromat = \"csv\"\n", "1: unknown key 'fromat'. Did you mean 'format'?"},
           Case{"a = 1\n\n[accounts.w]\nemial = \"x\"\n", "1: unknown key 'a'"},
           Case{"\n[accounts.w]\nemial = \"x\"\n", "3: unknown key 'emial'. Did you mean 'email'?"},
           Case{"[accounts.w]\ndefault_account = \"w\"\n", "2: unknown key 'default_account'"},
           Case{"password = \"hunter2\"\n", "1: password: the file holds no password"},
           Case{"email = 3\n", "1: email: a text in quotes is wanted"},
           Case{"expect = true\n", "1: expect: a number of hours or a text is wanted"},
           Case{"workdays = [1, 2]\n", "1: workdays: a text or a list of texts is wanted"},
           Case{"\nformat = \"xml\"\n", "2: format: Unknown format \"xml\""},
           Case{"period = \"next-year\"\n", "1: period: Unknown period \"next-year\""},
           Case{"expect = 200\n", "1: expect: "},
           Case{"workdays = \"mon-fry\"\n", "1: workdays: "},
           Case{"time_zone = \"Mars/Olympus\"\n",
                "1: time_zone: \"Mars/Olympus\" names no time zone"},
           Case{"base_url = \"http://service.example\"\n", "1: base_url: "},
           Case{"email = \"  \"\n", "1: email: an empty text is no value"},
           Case{"accounts = 1\n", "1: accounts: a table is wanted"},
           Case{"[accounts]\nw = 1\n", "2: accounts.w: a table is wanted"},
           Case{"default_account = \"x\"\n", "1: default_account: no [accounts.x] table names it"},
           Case{"default_account = \"wrk\"\n[accounts.work]\n",
                "1: default_account: Unknown account: wrk. Did you mean work?"},
           Case{"email = \"a\"\nemail = \"b\"\n", "2: "},
           Case{"a = [\n", "1: "},
           // TOML takes no such character outside quotes (a sanitized build checks the library
           // gets there soundly).
           Case{"\n[accounts.m\xc3\xbcller]\n", "2: Error while parsing table header"},
           Case{"email = \"a\" \xd2\x85\n", "1: "},
           Case{"\xef\xbb\xa9\n", "1: "},
       }) {
    SCOPED_TRACE(c.text);
    const auto file = parse_config(c.text, kZoneinfo);
    ASSERT_FALSE(file.has_value());
    // Only the start is compared. Where the case holds just a line number, such as "1: " for the
    // unclosed list, the wording after it is left open.
    EXPECT_THAT(file.error(), ::testing::StartsWith(c.error));
  }
  // A secret in a refused value is not echoed.
  EXPECT_THAT(parse_config("password = \"hunter2\"\n", kZoneinfo).error(),
              ::testing::Not(HasSubstr("hunter2")));
}

}  // namespace
}  // namespace korvani
