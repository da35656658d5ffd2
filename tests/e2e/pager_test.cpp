// The pager on a real terminal: a fake pager program keeps what it is given and the
// environment it is given it with, so that which texts go to it, and with what, can be seen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/end_to_end.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"

namespace korvani {
namespace {

using namespace test;
using ::testing::HasSubstr;
using ::testing::Not;

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service, R"(,"EmployeeId":7,"FirstName":"Ann")");
    service.otherwise(a_front_desk_day_per_chunk());
    write_pager("pager", "env > '" + folder + "env'\ncat > '" + folder +
                             "paged'\necho \"fake pager: $(wc -l < '" + folder +
                             "paged') lines\"\n");
    // Ctrl-C is the pager's: it goes on until a line is typed.
    write_pager("waiting-pager",
                "trap 'echo pager kept its Ctrl-C' INT\ncat > /dev/null\n"
                "echo pager waits\nuntil read answer; do :; done < /dev/tty\n");
  }

  void write_pager(const std::string& name, const std::string& body) {
    const std::string path = folder + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  // A terminal's environment with the credentials, the fake service and `vars`.
  std::map<std::string, std::string> env(const std::map<std::string, std::string>& vars) {
    auto out = service_env(service);
    out["TERM"] = "xterm";
    out.insert(vars.begin(), vars.end());
    return out;
  }

  FakeService service;
  const std::string folder = fresh_folder("pager");
};

TEST_F(PagerTest, ATextTallerThanTheTerminalGoesToThePagerTheEnvironmentChooses) {
  const std::string pager = folder + "pager";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> vars;
    bool paged;
  };
  const std::vector<Case> cases = {
      {"KORVANI_PAGER", {"help", "report"}, {{"KORVANI_PAGER", pager}}, true},
      {"PAGER", {"report", "--help"}, {{"PAGER", pager}}, true},
      {"KORVANI_PAGER first",
       {"help", "shifts"},
       {{"KORVANI_PAGER", pager}, {"PAGER", "false"}},
       true},
      {"empty: none", {"help", "report"}, {{"KORVANI_PAGER", ""}, {"PAGER", pager}}, false},
      {"cat: none", {"help", "report"}, {{"PAGER", "cat"}}, false},
      {"--no-pager", {"help", "report", "--no-pager"}, {{"PAGER", pager}}, false},
      {"--no-pager first", {"--no-pager", "report", "--help"}, {{"PAGER", pager}}, false},
      {"the short help fits", {"--help"}, {{"PAGER", pager}}, false},
      {"a missing pager", {"help", "report"}, {{"PAGER", folder + "no-such-pager"}}, false},
      {"the report's table",
       {"report", "--period", "last-365", "--by", "week"},
       {{"KORVANI_PAGER", pager}},
       true},
      {"a table that fits", {"report", "--period", "last-30"}, {{"KORVANI_PAGER", pager}}, false},
      {"csv", {"report", "-p", "last-365", "-b", "week", "-f", "csv"}, {{"PAGER", pager}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder + "paged");
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    PtySession session(args, env(c.vars));
    EXPECT_EQ(session.wait_exit(), 0);
    const std::string& shown = session.output();
    EXPECT_THAT(shown, Not(HasSubstr(kPassword)));
    if (!c.paged) {
      EXPECT_FALSE(std::filesystem::exists(folder + "paged"));
      EXPECT_THAT(shown, Not(HasSubstr("fake pager")));
      EXPECT_THAT(shown, Not(HasSubstr("korvani:")));  // a missing pager is no error
      continue;
    }
    EXPECT_THAT(shown, HasSubstr("fake pager: "));
    const std::string paged = file_text(folder + "paged");
    EXPECT_GT(std::count(paged.begin(), paged.end(), '\n'), 40);
    // What the pager shows is all there is: nothing of it written beside it.
    EXPECT_THAT(shown, Not(HasSubstr(paged.substr(0, paged.find('\n')))));
    const std::string pager_env = "\n" + file_text(folder + "env");
    EXPECT_THAT(pager_env, HasSubstr("\nLESS=FRX\n"));
    EXPECT_THAT(pager_env, HasSubstr("KORVANI_EMAIL="));
    EXPECT_THAT(pager_env, Not(HasSubstr("KORVANI_PASSWORD")));
    EXPECT_THAT(pager_env, Not(HasSubstr(kPassword)));
  }
}

// The help through a missing pager is the same text as without one.
TEST_F(PagerTest, AMissingPagerLeavesThePlainText) {
  PtySession plain({KORVANI_BINARY, "help", "report", "--no-pager"}, env({}));
  ASSERT_EQ(plain.wait_exit(), 0);
  PtySession missing({KORVANI_BINARY, "help", "report"}, env({{"PAGER", "no-such-pager-x"}}));
  ASSERT_EQ(missing.wait_exit(), 0);
  EXPECT_THAT(missing.output(), HasSubstr(plain.output()));
}

// In the menu, the pager shows the table and the menu goes on when it ends; Ctrl-C while it
// shows is the pager's alone.
TEST_F(PagerTest, TheMenusTableGoesToThePagerAndTheMenuGoesOnAfterIt) {
  PtySession session({KORVANI_BINARY}, env({{"KORVANI_PAGER", folder + "waiting-pager"}}), 100, 12);
  ASSERT_TRUE(session.wait_for("What would you like to do?"));
  session.send("\r");
  ASSERT_TRUE(session.wait_for("Select period:"));
  session.send("\r");  // the last 365 days: more rows than the terminal
  ASSERT_TRUE(session.wait_for("pager waits"));
  session.send("\x03");
  ASSERT_TRUE(session.wait_for("pager kept its Ctrl-C"));
  session.send("q\r");
  ASSERT_TRUE(session.wait_for("What would you like to do?"));
  session.send("\x1b[B\x1b[B\r");  // "Logout and Exit"
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_THAT(session.output(), Not(HasSubstr("Front desk")));  // the table went to the pager
}

}  // namespace
}  // namespace korvani
