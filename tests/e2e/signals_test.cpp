// The terminal and the output under signals, against the real program: SIGINT, SIGTERM,
// SIGHUP and SIGQUIT during a prompt or a status indicator leave the terminal as it was,
// with the cursor shown, and no core file; output into a pipe that nobody reads any more
// ends the program quietly, and a standard error that cannot be written changes nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;

// Long enough to hold a status indicator on screen while the signal is sent.
constexpr auto kSlowAnswer = std::chrono::seconds(3);

// Hidden cursors were shown again: the last visibility sequence written shows it.
bool cursor_left_visible(const std::string& output) {
  const auto hidden = output.rfind("\x1b[?25l");
  if (hidden == std::string::npos) return true;
  const auto shown = output.rfind("\x1b[?25h");
  return shown != std::string::npos && shown > hidden;
}

struct Moment {
  const char* name;
  bool with_password;              // the password given, so no prompt asks for it
  Answer sign_in;                  // the sign-in answer
  std::vector<std::string> keys;   // typed one after another, each after the text before it
  std::vector<std::string> waits;  // the text awaited before each key (and one last)
  bool hides_cursor;               // the moment draws with the cursor hidden
};

TEST(Signals, InterruptTerminateHangUpOrQuitLeaveTheTerminalAsItWas) {
  const Answer signed_in{.body = token_answer()};
  const Moment moments[] = {
      {.name = "the password prompt",
       .with_password = false,
       .sign_in = signed_in,
       .keys = {},
       .waits = {"Password:"},
       .hides_cursor = false},
      {.name = "the menu",
       .with_password = true,
       .sign_in = signed_in,
       .keys = {},
       .waits = {"What would you like to do?"},
       .hides_cursor = true},
      {.name = "the sign-in's status indicator",
       .with_password = true,
       .sign_in = {.body = token_answer(), .delay = kSlowAnswer},
       .keys = {},
       .waits = {"Logging in..."},
       .hides_cursor = true},
      {.name = "the report's status indicator",
       .with_password = true,
       .sign_in = signed_in,
       .keys = {"\r", "\x1b[B\r"},  // "Calculate actual work days", then "Last 30 days"
       .waits = {"What would you like to do?", "Select period:", "Fetching work history"},
       .hides_cursor = true},
  };
  const termios before = fresh_terminal_mode();
  for (const Moment& moment : moments) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(moment.name) + ", " + strsignal(sig));
      FakeService service;
      answer_sign_in(service, moment.sign_in);
      service.otherwise(always(Answer{.body = "[]", .delay = kSlowAnswer}));
      auto env = service_env(service);
      env["TERM"] = "xterm";
      if (!moment.with_password) env.erase("KORVANI_PASSWORD");
      PtySession session({KORVANI_BINARY}, env);
      for (std::size_t i = 0; i < moment.waits.size(); ++i) {
        ASSERT_TRUE(session.wait_for(moment.waits[i])) << session.output();
        if (i < moment.keys.size()) session.send(moment.keys[i]);
      }
      session.signal(sig);
      EXPECT_EQ(session.wait_exit(), 128 + sig);
      termios after{};
      ASSERT_EQ(tcgetattr(session.master_fd(), &after), 0);
      EXPECT_TRUE(same_mode(before, after));
      EXPECT_EQ(session.output().find("\x1b[?25l") != std::string::npos, moment.hides_cursor);
      EXPECT_TRUE(cursor_left_visible(session.output())) << session.output();
      expect_no_secrets(session.output(), {kPassword, kToken});
    }
  }
}

TEST(Signals, OutputIntoAPipeNobodyReadsEndsTheProgramQuietly) {
  struct Case {
    std::vector<std::string> args;
    std::size_t requests;  // the requests made before the first line that could not be written
  };
  const Case cases[] = {
      {.args = {KORVANI_BINARY}, .requests = 0},  // the menu: "Welcome ..." is its first line
      {.args = {KORVANI_BINARY, "--help"}, .requests = 0},
      {.args = {KORVANI_BINARY, "--version"}, .requests = 0},
      {.args = {KORVANI_BINARY, "report", "--period", "last-30"}, .requests = 3},  // table last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    FakeService service;
    accept_sign_in(service);
    service.otherwise(one_record_per_chunk(R"("ActualShiftHours":2)"));
    const auto result = run_korvani({.args = c.args,
                                     .env = service_env(service),
                                     .input = "1\n2\n3\n",
                                     .close_stdout = true,
                                     .timeout = std::chrono::seconds(30)});
    EXPECT_EQ(result.status, 0);  // not 128 + SIGPIPE, and no error status either
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(service.requests().size(), c.requests);
  }
}

// Messages that cannot be written are dropped: the report still reaches its file whole,
// and its status is the one it deserves. Each run writes to standard error before the
// report: a note about .env, and for a gap its failure line.
TEST(BrokenStandardError, NeitherStopsTheReportNorChangesItsStatus) {
  struct Case {
    const char* name;
    bool closed_pipe;  // else /dev/full
    std::vector<std::string> args;
    Answer chunk;  // of the chunk at 2026-01-14
    int status;
    std::string out;  // the whole of standard output, or its start for the menu
  };
  const std::vector<std::string> csv = {KORVANI_BINARY, "report",     "--from",   "2026-01-01",
                                        "--to",         "2026-03-15", "--format", "csv"};
  const std::string whole = "date,hours,details\n2026-03-10,7.50,Worked\n2026-01-12,2.00,Worked\n";
  const std::string gap = "date,hours,details\n2026-03-10,7.50,Worked\n";
  const Answer records{.body = R"([{"Date":"2026-01-12T08:00:00","ActualShiftHours":2}])"};
  const Answer unavailable{.status = 503};
  const Case cases[] = {
      {"a whole report, reader gone", true, csv, records, 0, whole},
      {"a whole report, device full", false, csv, records, 0, whole},
      {"a report with a gap, reader gone", true, csv, unavailable, 4, gap},
      {"a report with a gap, device full", false, csv, unavailable, 4, gap},
      {"the menu, reader gone",
       true,
       {KORVANI_BINARY},
       records,
       0,
       "Welcome to Korvani CLI\nLogin successful!\n"},
  };
  const std::string folder = fresh_folder("broken-stderr");
  std::ofstream(folder + ".env") << "EDITOR=vi\n";
  const std::string out_file = folder + "pay.csv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    accept_sign_in(service);
    service.script("GET", "/actualshifts/past/2026-03-15",
                   Answer{.body = R"([{"Date":"2026-03-10T08:00:00","ActualShiftHours":7.5}])"});
    service.script("GET", "/actualshifts/past/2026-01-14", c.chunk);
    service.otherwise(always(no_records()));
    std::ofstream{out_file, std::ios::trunc};
    const ProgramResult result = run_korvani({.args = c.args,
                                              .env = service_env(service),
                                              .input = "3\n",
                                              .close_stderr = c.closed_pipe,
                                              .stdout_path = out_file,
                                              .stderr_path = c.closed_pipe ? "" : "/dev/full",
                                              .cwd = folder});
    EXPECT_EQ(result.status, c.status);
    std::ostringstream written;
    written << std::ifstream(out_file).rdbuf();
    if (c.args.size() > 1) {
      EXPECT_EQ(written.str(), c.out);
    } else {
      EXPECT_THAT(written.str(), StartsWith(c.out));
    }
  }
}

}  // namespace
}  // namespace korvani
