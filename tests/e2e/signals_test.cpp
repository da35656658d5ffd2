// The terminal, the output and what the program started, under signals, against the real
// program: every signal whose default ends a program, during a prompt or a status indicator,
// leaves the terminal as it was, with the cursor shown and no core file; during a password
// command with --output, it also leaves neither the command's processes nor a temporary
// file. Output into a pipe that nobody reads any more ends the program quietly, and a standard
// error that cannot be written changes nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/folder_files.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;

// Long enough to hold a status indicator on screen while the signal is sent.
constexpr auto kSlowAnswer = std::chrono::seconds(3);

// Every signal whose default ends a program and that a program can catch, but for those of its
// own faults (SIGSEGV and the like).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGPIPE, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM};

// Hidden cursors were shown again: the last visibility sequence written shows it.
bool cursor_left_visible(const std::string& output) {
  const auto hidden = output.rfind("\x1b[?25l");
  if (hidden == std::string::npos) return true;
  const auto shown = output.rfind("\x1b[?25h");
  return shown != std::string::npos && shown > hidden;
}

// The line the cursor waited on (a status line's) was erased as the cursor was shown again.
bool line_erased_at_the_end(const std::string& output) {
  const auto erased = output.rfind("\r\x1b[J\x1b[?25h");
  return erased != std::string::npos && erased >= output.rfind("\x1b[?25l");
}

struct Moment {
  const char* name;
  bool with_password;              // the password given, so no prompt asks for it
  Answer sign_in;                  // the sign-in answer
  std::vector<std::string> keys;   // typed one after another, each after the text before it
  std::vector<std::string> waits;  // the text awaited before each key (and one last)
  bool hides_cursor;               // the moment draws with the cursor hidden
};

TEST(Signals, EverySignalThatEndsTheProgramLeavesTheTerminalAsItWas) {
  const Answer signed_in{.body = token_answer()};
  const Moment moments[] = {
      {.name = "the password prompt",
       .with_password = false,
       .sign_in = signed_in,
       .keys = {},
       .waits = {kPasswordPrompt},
       .hides_cursor = false},
      {.name = "the menu",
       .with_password = true,
       .sign_in = signed_in,
       .keys = {},
       .waits = {kMainQuestion},
       .hides_cursor = true},
      {.name = "the sign-in's status indicator",
       .with_password = true,
       .sign_in = {.body = token_answer(), .delay = kSlowAnswer},
       .keys = {},
       .waits = {kLoggingIn},
       .hides_cursor = true},
      {.name = "the report's status indicator",
       .with_password = true,
       .sign_in = signed_in,
       .keys = {"\r", "\x1b[B\r"},  // "Calculate actual work days", then "Last 30 days"
       .waits = {kMainQuestion, kSelectPeriod, kFetching},
       .hides_cursor = true},
  };
  const termios before = fresh_terminal_mode();
  for (const Moment& moment : moments) {
    for (const int sig : kEndingSignals) {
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
      if (moment.hides_cursor) {
        EXPECT_TRUE(line_erased_at_the_end(session.output()));
      }
      expect_no_secrets(session.output(), {kPassword, kToken});
    }
  }
}

// The pids in `file`, one a line.
std::vector<pid_t> pids_in(const std::string& file) {
  std::vector<pid_t> pids;
  std::ifstream in(file);
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// The signal comes while the password command runs, after --output has been opened.
TEST(Signals, EverySignalThatEndsTheProgramLeavesNothingOfTheRunBehind) {
  FakeService service;
  accept_sign_in(service);
  service.otherwise(always(no_records()));
  const std::string output = fresh_folder("signals-output");  // the output file's alone
  const std::string notes = fresh_folder("signals-pids");
  const termios before = fresh_terminal_mode();
  for (const int sig : kEndingSignals) {
    SCOPED_TRACE(strsignal(sig));
    std::ofstream(output + "hours.csv") << "old\n";
    const std::string pids = notes + std::to_string(sig);
    // The command, a child in its group and one in a session of its own write their pids;
    // "ready" once all three have.
    const std::string command = "echo $$ >>" + pids + "; sleep 300 & echo $! >>" + pids +
                                "; setsid sh -c 'echo $$ >>" + pids + "; exec sleep 300' &" +
                                " while [ $(wc -l <" + pids +
                                ") -lt 3 ]; do sleep 0.01; done; echo ready >&2; wait";
    auto env = service_env(service);
    env.erase("KORVANI_PASSWORD");
    env["KORVANI_PASSWORD_COMMAND"] = command;
    PtySession session(
        {KORVANI_BINARY, "report", "--period", "last-30", "-o", output + "hours.csv"}, env);
    ASSERT_TRUE(session.wait_for("ready")) << session.output();
    session.signal(sig);
    EXPECT_EQ(session.wait_exit(), 128 + sig);
    EXPECT_EQ(file_contents(output + "hours.csv"), "old\n");
    EXPECT_THAT(folder_names(output), ElementsAre("hours.csv"));  // no temporary file
    const std::vector<pid_t> started = pids_in(pids);
    ASSERT_EQ(started.size(), 3u);
    for (const pid_t pid : started) {
      // Gone and reaped: a zombie would still take a signal.
      EXPECT_EQ(kill(pid, 0), -1) << pid;
      EXPECT_EQ(errno, ESRCH) << pid;
    }
    termios after{};
    ASSERT_EQ(tcgetattr(session.master_fd(), &after), 0);
    EXPECT_TRUE(same_mode(before, after));  // the lent terminal echoes again
  }
  EXPECT_TRUE(service.requests().empty());
}

// The mask of signals in the hexadecimal `line` of /proc/PID/status ("SigIgn: 0000…").
unsigned long long signal_mask(const std::string& line) {
  return std::stoull(line.substr(line.find(' ') + 1), nullptr, 16);
}

// The signals the program catches are caught in the program alone: the command gets none
// ignored, none blocked.
TEST(Signals, ThePasswordCommandStartsWithEverySignalAtItsDefault) {
  FakeService service;
  accept_sign_in(service);
  service.otherwise(always(no_records()));
  const std::string states = fresh_folder("signals-defaults") + "states";
  auto env = service_env(service);
  env.erase("KORVANI_PASSWORD");
  // Read by the shell itself: a command it waited for would see the shell's mask of the wait.
  env["KORVANI_PASSWORD_COMMAND"] =
      "while read -r key value; do case $key in SigIgn:|SigBlk:) echo \"$key $value\";; esac; "
      "done </proc/$$/status >" +
      states + "; echo '" + kPassword + "'";
  const ProgramResult result =
      run_korvani({.args = {KORVANI_BINARY, "report", "--period", "last-30"}, .env = env});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto lines = file_contents(states);
  ASSERT_TRUE(lines.has_value());
  std::istringstream in(*lines);
  std::string blocked, ignored;
  ASSERT_TRUE(std::getline(in, blocked) && std::getline(in, ignored)) << *lines;
  // Signals 32 and 33 are the C library's own, which it ignores in every program it starts.
  constexpr unsigned long long kLibraryOwn = 3ULL << 31;
  EXPECT_EQ(signal_mask(blocked), 0u) << blocked;
  EXPECT_EQ(signal_mask(ignored) & ~kLibraryOwn, 0u) << ignored;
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
       kWelcome + "\n"s + kLoginSuccessful + "\n"},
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
