// The settings file as cron uses it: two accounts against two services, the one chosen by
// --account, KORVANI_ACCOUNT or default_account; a file others may change, or an account it
// lacks, stops the run before anything is sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/end_to_end.h"
#include "support/service_fixtures.h"
#include "util/json.h"

namespace korvani::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Differs from kEmail, so the address in a sign-in body tells which account was used.
constexpr const char* kOtherEmail = "bob@example.test";

// Gives each test two services and a settings file of its own. Tests change the file through
// write_settings() or chmod, start the program with run(), then look at its output and at the
// requests each service recorded.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both services would accept either account, so a run that picked the wrong one would still
    // succeed; tests must look at the recorded requests to notice.
    for (FakeService* service : {&home, &work}) {
      accept_sign_in(*service);
      service->otherwise(always(no_records()));
    }
    std::filesystem::create_directories(config_folder);
    // The mode create_directories gives depends on the umask, and a folder that others can write
    // to is refused, so it is set outright.
    chmod(config_folder.c_str(), 0700);
    // One bundle that trusts both services' authorities.
    std::ofstream(authorities) << read_text(home.ca_file()) << read_text(work.ca_file());
    write_settings("");
  }

  // The two accounts, with `extra` at the top.
  void write_settings(const std::string& extra, mode_t mode = 0600) {
    std::ofstream(file, std::ios::trunc) << extra << "\ndefault_account = \"home\"\n"
                                         << "[accounts.home]\nbase_url = \"" << home.base_url()
                                         << "\"\nemail = \"" << kEmail << "\"\n"
                                         << "[accounts.work]\nbase_url = \"" << work.base_url()
                                         << "\"\nemail = \"" << kOtherEmail << "\"\n"
                                         << "format = \"csv\"\n";
    // The temporary stream has closed the file by now. Truncating a file keeps its old mode, so
    // the mode is set on every write.
    chmod(file.c_str(), mode);
  }

  // Neither the e-mail nor the service's address is in this environment, so both come from the
  // settings file unless `extra` adds them.
  ProgramResult run(std::vector<std::string> args, std::map<std::string, std::string> extra = {}) {
    args.insert(args.begin(), KORVANI_BINARY);
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", folder + "config"},
                                              {"SSL_CERT_FILE", authorities},
                                              {"KORVANI_PASSWORD", kPassword},
                                              {"LANG", "C.UTF-8"},
                                              {"PATH", "/usr/bin:/bin"}};
    // merge() keeps the entries already there: `extra` can add a variable such as TZ, but cannot
    // replace one set above.
    env.merge(extra);
    return run_korvani({.args = args, .env = env, .cwd = folder});
  }

  // The e-mail each service was asked to sign in, none for one that got no request.
  static bool signed_in(const FakeService& service, const char* email) {
    for (const RecordedRequest& request : service.requests()) {
      if (request.body.find(email) != std::string::npos) return true;
    }
    return false;
  }

  static std::string read_text(const std::string& path) {
    std::ifstream in(path);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  FakeService home;
  FakeService work;
  // Members are initialised in the order they are declared, and each path below is built from one
  // above it, so folder stays first.
  const std::string folder = fresh_folder("settings-file");
  const std::string config_folder = folder + "config/korvani";
  const std::string file = config_folder + "/config.toml";
  const std::string authorities = folder + "authorities.pem";
};

TEST_F(SettingsFileTest, EachAccountSignsInToItsOwnServiceWithItsOwnSettings) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool at_work;
  };
  const std::vector<std::string> report = {"report", "--period", "last-month"};
  // Puts options on either side of the report command: with({"--account=work"}) gives
  // --account=work report --period last-month.
  const auto with = [&](std::vector<std::string> before, std::vector<std::string> after = {}) {
    before.insert(before.end(), report.begin(), report.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  for (const Case& c :
       {Case{with({}), {}, false}, Case{with({}, {"--account", "work"}), {}, true},
        Case{with({"--account=work"}), {}, true},
        Case{with({}), {{"KORVANI_ACCOUNT", "work"}}, true},
        // The command line wins over the environment.
        Case{with({}, {"--account", "home"}), {{"KORVANI_ACCOUNT", "work"}}, false}}) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The services outlive each case, so requests left from the one before would break the check
    // that the unused service got none.
    home.clear_requests();
    work.clear_requests();
    const ProgramResult result = run(c.args, c.env);
    EXPECT_EQ(result.status, 0) << result.err;
    const FakeService& used = c.at_work ? work : home;
    const FakeService& unused = c.at_work ? home : work;
    EXPECT_TRUE(signed_in(used, c.at_work ? kOtherEmail : kEmail));
    EXPECT_TRUE(unused.requests().empty());
    // The work account's format is CSV; home keeps the table.
    EXPECT_EQ(result.out.starts_with("date,hours"), c.at_work) << result.out;
  }
}

TEST_F(SettingsFileTest, TheFilesTimeZoneCountsUnlessTzIsSet) {
  write_settings("time_zone = \"Asia/Tokyo\"");
  const std::vector<std::string> args = {"report", "--period", "last-month", "--format", "json"};
  // The base environment has no TZ, so the first case rests on the file alone and the second adds
  // TZ over the same file.
  for (const auto& [env, zone] :
       std::vector<std::pair<std::map<std::string, std::string>, std::string>>{
           {{}, "Asia/Tokyo"}, {{{"TZ", "America/New_York"}}, "America/New_York"}}) {
    const ProgramResult result = run(args, env);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto json = parse_json(result.out).value;
    ASSERT_TRUE(json.has_value()) << result.out;
    EXPECT_EQ(json->at("period")["zone"], zone);
  }
}

TEST_F(SettingsFileTest, AnUntrustedFileOrAnUnknownAccountStopsTheRunBeforeAnythingIsSent) {
  struct Case {
    mode_t file_mode;
    mode_t folder_mode;
    std::vector<std::string> args;
    std::string message;
  };
  // Each case has one fault: a file its group may write, a folder anyone may write, then a
  // mistyped account with both modes in order.
  for (const Case& c :
       {Case{0620, 0700, {"profile"}, "korvani: " + file + " can be changed by other users"},
        Case{0600,
             0777,
             {"profile"},
             "korvani: " + config_folder + " can be changed by other users"},
        Case{0600,
             0700,
             {"profile", "--account", "wrok"},
             "korvani: Unknown account: wrok. Did you mean 'work'? (accounts: home, work)"}}) {
    SCOPED_TRACE(c.message);
    // Both modes are set every time, which also undoes what the previous case changed.
    chmod(file.c_str(), c.file_mode);
    chmod(config_folder.c_str(), c.folder_mode);
    const ProgramResult result = run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, StartsWith(c.message));
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(home.requests().empty());
    EXPECT_TRUE(work.requests().empty());
  }
  chmod(config_folder.c_str(), 0700);
}

TEST_F(SettingsFileTest, ConfigNamesWhereEachSettingComesFromAndNeverThePassword) {
  // KORVANI_EMAIL competes with the e-mail in work's table, so the output must name the variable
  // as the source and not a line of the file.
  const ProgramResult result =
      run({"config", "--account", "work"}, {{"KORVANI_EMAIL", "env@example.test"}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out,
              AllOf(HasSubstr("account           work  (--account)\n"),
                    HasSubstr("email             env@example.test  (KORVANI_EMAIL)\n"),
                    HasSubstr("password          from the environment\n"),
                    HasSubstr("format            csv  (" + file + ":9)\n"),
                    HasSubstr("base_url          " + work.base_url() + "  (" + file + ":7)\n")));
  EXPECT_EQ(run({"config", "--path"}).out, file + "\n");
  EXPECT_EQ(run({"config", "--accounts"}).out, "home\nwork\n");
  // A refused file is named by its line, its own text shown harmless, for every way in.
  std::ofstream(file, std::ios::trunc) << "\"\\u001b[31mX\" = 1\n";
  // Rewriting the file kept its 0600 mode, so it is the key that gets it refused, not its
  // permissions.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"config", "--accounts"}, std::vector<std::string>{"config"},
        std::vector<std::string>{"report"}}) {
    const ProgramResult refused = run(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "korvani: " + file + ":1: unknown key '\\x1b[31mX'\n");
    EXPECT_EQ(refused.out, "");
  }
}

}  // namespace
}  // namespace korvani::test
