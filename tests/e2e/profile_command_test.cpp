// End-to-end runs of `korvani profile` against the local fake service: plain JSON for a
// script, the menu's coloured print-out on a terminal, and the statuses of a failed sign-in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_escape.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/styled_text.h"
#include "util/json.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The profile the service answers besides the session token: the password echoed, the token
// again under other names, a control character and text beyond ASCII.
const std::string kMembers = std::string(R"(,"EmployeeId":7,"FirstName":"Ann \"Åsa\"")") +
                             R"(,"Echo":")" + kPassword + R"(","Token":")" + kToken +
                             R"(","Nested":{"Copy":"Bearer )" + kToken +
                             R"(","Bell":"a\u0007b"},"Tags":[1,true,null]})";

class ProfileCommandTest : public ::testing::Test {
 protected:
  ProgramResult run(std::vector<std::string> args, std::map<std::string, std::string> environment,
                    std::string input = {}) {
    args.insert(args.begin(), {KORVANI_BINARY, "profile"});
    return run_korvani(
        {.args = args, .env = std::move(environment), .input = std::move(input), .cwd = folder});
  }

  FakeService service;
  const std::string folder = fresh_folder("profile-command");
};

TEST_F(ProfileCommandTest, PrintsTheProfileAsPlainJsonWithoutTheTokenAndThePassword) {
  accept_sign_in(service, kMembers.substr(0, kMembers.size() - 1));
  auto with_stdin = service_env(service);
  with_stdin.erase("KORVANI_PASSWORD");
  for (const auto& [args, environment, input] :
       {std::tuple{std::vector<std::string>{}, service_env(service), std::string()},
        std::tuple{std::vector<std::string>{"--password-stdin"}, with_stdin,
                   std::string(kPassword) + "\n"}}) {
    const ProgramResult result = run(args, environment, input);
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_THAT(result.out, StartsWith("{\n  \""));
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_TRUE(no_escape_in(result.out));
    const Json printed = Json::parse(result.out);
    EXPECT_EQ(printed, Json::parse(R"({"EmployeeId":7,"FirstName":"Ann \"Åsa\"",
                                       "Echo":"[hidden]","Nested":{"Copy":"[hidden]",
                                       "Bell":"a\u0007b"},"Tags":[1,true,null]})"));
    EXPECT_THAT(result.err, Not(HasSubstr("{")));
  }
  EXPECT_EQ(service.targets().size(), 2u);  // one sign-in each, nothing else
}

TEST_F(ProfileCommandTest, ATerminalGetsTheMenusColouredPrintOut) {
  accept_sign_in(service, kMembers.substr(0, kMembers.size() - 1));
  auto environment = service_env(service);
  environment["TERM"] = "xterm-256color";
  PtySession terminal({KORVANI_BINARY, "profile"}, environment);
  EXPECT_TRUE(terminal.wait_for("EmployeeId"));
  EXPECT_EQ(terminal.wait_exit(), 0);
  const std::string& shown = terminal.output();
  EXPECT_THAT(shown,
              HasSubstr(styled(Style::bold_blue, "\"EmployeeId\"")));  // the menu's key colour
  EXPECT_THAT(shown, HasSubstr("[hidden]"));
  // The control character is shown, not sent to the terminal.
  EXPECT_EQ(shown.find("a\x07"
                       "b"),
            std::string::npos);
  expect_no_secrets(shown, {kPassword, kToken});

  environment["NO_COLOR"] = "1";
  PtySession plain({KORVANI_BINARY, "profile"}, environment);
  EXPECT_TRUE(plain.wait_for("EmployeeId"));
  EXPECT_EQ(plain.wait_exit(), 0);
  EXPECT_FALSE(shows_a_style(plain.output())) << plain.output();
}

TEST_F(ProfileCommandTest, FailuresEndWithTheReportsStatusesAndPrintNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool credentials;
    int status;
    std::string part;  // of the first line on standard error
  };
  service.otherwise(always(Answer{.status = 404}));
  service.script("POST", "/login/application", Answer{.status = 401});
  const Case cases[] = {
      {"refused", {}, true, 1, "(401)"},
      {"no credentials", {}, false, 2, "korvani profile does not ask"},
      {"an unknown option", {"--period", "last-30"}, true, 2, "--period"},
      {"a value for a flag", {"--password-stdin=x"}, true, 2, "takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = run(c.args, service_env(service, c.credentials));
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.out, IsEmpty());
    EXPECT_THAT(result.err, AllOf(StartsWith("korvani: "), HasSubstr(c.part)));
  }
  EXPECT_EQ(service.targets().size(), 1u);  // only the refused sign-in reached the service
}

// A profile that could not be written is said to be the profile, with the report's status.
TEST_F(ProfileCommandTest, AProfileThatCannotBeWrittenIsStatusFive) {
  accept_sign_in(service, kMembers.substr(0, kMembers.size() - 1));
  const ProgramResult full = run_korvani({.args = {KORVANI_BINARY, "profile"},
                                          .env = service_env(service),
                                          .stdout_path = "/dev/full",
                                          .cwd = folder});
  EXPECT_EQ(full.status, 5);
  EXPECT_EQ(full.err, cannot_write("the profile") + "No space left on device\n");
}

TEST_F(ProfileCommandTest, HasItsOwnHelp) {
  const ProgramResult help = run({"--help"}, service_env(service));
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: korvani profile [--password-stdin]\n"));
  EXPECT_THAT(help.out, HasSubstr("KORVANI_PASSWORD_COMMAND"));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
