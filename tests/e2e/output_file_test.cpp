// End-to-end runs with --output: the file is replaced only by a whole run and otherwise kept
// exactly as it was, with one line that says why; nothing else is ever left beside it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/end_to_end.h"
#include "support/folder_files.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_escape.h"
#include "support/other_user.h"
#include "support/pty_session.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// 2026-01-01 to 2026-03-15: chunks at 2026-03-15 and 2026-01-14, then the period call.
const std::vector<std::string> kReport = {"report", "--from", "2026-01-01", "--to", "2026-03-15"};
const std::string kCsv = "date,hours,details\n2026-03-10,7.50,Worked\n";

// The contents of FILE before a run, or none for no file.
const std::optional<std::string> kBefore[] = {std::nullopt, "date,hours,details\nold\n"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program started while it lives cannot make a file larger than `bytes` (and is sent SIGXFSZ
// when it tries, as under `ulimit -f`).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// True once `done` is, checked every 10 ms for up to 20 seconds.
template <class Done>
bool within_time(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { serve_a_whole_report(); }

  // One record in the chunk at 2026-03-15, no records in every other call.
  void serve_a_whole_report() {
    accept_sign_in(service);
    service.otherwise(always(no_records()));
    service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
      {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5}])"});
    service.script("GET", "/actualshifts/past/2026-01-14", no_records());
  }

  // `korvani report` for kReport in CSV, into `file`, in the test's folder.
  ProgramResult report_into(const std::string& file, std::map<std::string, std::string> env) {
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"--format", "csv", "-o", file});
    return run_korvani({.args = args, .env = std::move(env), .cwd = folder});
  }

  void write_file(const std::string& name, const std::string& text) {
    std::ofstream(folder + name, std::ios::binary) << text;
  }

  FakeService service;
  const std::string folder = fresh_folder("output-file");
};

TEST_F(OutputFileTest, TheFileIsReplacedByAWholeRunAndOtherwiseKeptWithOneLineSayingWhy) {
  struct Case {
    const char* name;
    std::function<void(FakeService&)> serve = [](FakeService&) {};  // after a whole report's
    bool credentials = true;
    rlim_t file_size_limit = RLIM_INFINITY;
    int status;
    std::string kept;  // why, as the line says it; "" for a file replaced
  };
  const Case cases[] = {
      {.name = "whole", .status = 0, .kept = ""},
      {.name = "a chunk failed",
       .serve =
           [](FakeService& s) {
             s.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
           },
       .status = 4,
       .kept = kPartNotRetrieved},
      {.name = "every call failed",
       .serve =
           [](FakeService& s) {
             s.script("GET", "/actualshifts/past/2026-03-15", Answer{.status = 503});
             s.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
           },
       .status = 3,
       .kept = kNothingRetrievedKept},
      {.name = "sign-in refused",
       .serve = [](FakeService& s) { answer_sign_in(s, Answer{.status = 401}); },
       .status = 1,
       .kept = kSignInFailedKept},
      {.name = "no credentials", .credentials = false, .status = 2, .kept = kNothingAskedKept},
      {.name = "the file cannot be written whole",
       .file_size_limit = 20,
       .status = 5,
       .kept = not_written("the report") + "File too large"},
  };
  for (const Case& c : cases) {
    for (const auto& before : kBefore) {
      SCOPED_TRACE(std::string(c.name) + (before ? ", over a file" : ", no file"));
      std::filesystem::remove(folder + "shifts.csv");
      if (before) write_file("shifts.csv", *before);
      serve_a_whole_report();
      c.serve(service);
      ProgramResult result;
      {
        const FileSizeLimit limit(c.file_size_limit);
        result = report_into("shifts.csv", service_env(service, c.credentials));
      }
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.out, "");
      if (c.kept.empty()) {
        EXPECT_EQ(file_contents(folder + "shifts.csv"), kCsv);
        EXPECT_EQ(result.err, "");
      } else {
        EXPECT_EQ(file_contents(folder + "shifts.csv"), before);
        const auto lines = lines_of(result.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), kept_as_it_was("shifts.csv", c.kept));
        EXPECT_THAT(lines, Contains(HasSubstr("shifts.csv")).Times(1));
      }
      const std::vector<std::string> left = folder_names(folder);
      EXPECT_EQ(left, before || c.kept.empty() ? std::vector<std::string>{"shifts.csv"}
                                               : std::vector<std::string>{});
    }
  }
}

// Found before anything is sent, with nothing made: a folder that is not there or is a file,
// FILE a folder, a file the user may not write (as another user when run as root: root may
// write it, as with ">"), also in a folder the user may write, and a link another user made
// in a sticky folder that everyone may write, or a file another user owns there (the kernel's
// rules, kept whether or not the system's fs.protected_symlinks and fs.protected_regular are
// on; only root can make a link or a file another user's).
TEST_F(OutputFileTest, AFileThatCannotBeWrittenIsStatusFiveBeforeAnythingIsSent) {
  write_file("plain", "keep");
  std::filesystem::create_directory(folder + "sub");
  write_file("read-only.csv", "keep");
  chmod((folder + "read-only.csv").c_str(), 0444);
  const std::string target = fresh_folder("output-file-victim") + "victim.csv";
  std::ofstream(target) << "victim";
  std::filesystem::create_directory(folder + "shared");
  chmod((folder + "shared").c_str(), 01777);
  std::filesystem::create_symlink(target, folder + "shared/shifts.csv");
  const bool root = running_as_root();
  if (root) {
    ASSERT_EQ(lchown((folder + "shared/shifts.csv").c_str(), 1234, 1234), 0);
    std::ofstream(folder + "shared/theirs.csv") << "theirs";
    chmod((folder + "shared/theirs.csv").c_str(), 0666);
    ASSERT_EQ(chown((folder + "shared/theirs.csv").c_str(), 1234, 1234), 0);
    ASSERT_TRUE(give_to_unprivileged(folder) && give_to_unprivileged(folder + "read-only.csv"));
  }
  struct Case {
    std::string file;
    std::string why;  // "": any reason
    bool as_other_user = false;
    bool needs_root = false;
  };
  const Case cases[] = {
      {.file = "missing/shifts.csv", .why = "No such file or directory"},
      {.file = "plain/shifts.csv", .why = "Not a directory"},
      {.file = "sub", .why = "Is a directory"},
      {.file = "read-only.csv", .why = "Permission denied", .as_other_user = true},
      {.file = "shared/shifts.csv", .why = kForeignLink, .needs_root = true},
      {.file = "shared/theirs.csv", .why = kForeignFile, .needs_root = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.needs_root && !root) continue;  // the link is the user's own
    std::vector<std::string> args = {KORVANI_BINARY};
    if (c.as_other_user && root) {
      args = {"/usr/bin/setpriv",
              "--reuid=" + std::to_string(kOtherUser),
              "--regid=" + std::to_string(kOtherGroup),
              "--clear-groups",
              "--",
              KORVANI_BINARY};
    }
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"-o", c.file});
    const ProgramResult result =
        run_korvani({.args = args, .env = service_env(service), .cwd = folder});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(lines_of(result.err), ElementsAre(cannot_write(c.file) + c.why));
  }
  EXPECT_TRUE(service.requests().empty());
  EXPECT_THAT(folder_names(folder), ElementsAre("plain", "read-only.csv", "shared", "sub"));
  EXPECT_THAT(folder_names(folder + "sub"), ElementsAre());
  EXPECT_EQ(file_contents(folder + "plain"), "keep");
  EXPECT_EQ(file_contents(folder + "read-only.csv"), "keep");
  EXPECT_EQ(file_contents(target), "victim");
  if (root) {
    EXPECT_EQ(file_contents(folder + "shared/theirs.csv"), "theirs");
  }
}

TEST_F(OutputFileTest, StandardOutputIsNotNeeded) {
  std::vector<std::string> args = {KORVANI_BINARY};
  args.insert(args.end(), kReport.begin(), kReport.end());
  args.insert(args.end(), {"--format=csv", "--output=" + folder + "out.csv"});
  const ProgramResult result =
      run_korvani({.args = args, .env = service_env(service), .no_stdout = true});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(file_contents(folder + "out.csv"), kCsv);
}

// The handlers that end the program remove the new contents, also while a password command runs
// (whose own ending they see to as well).
TEST_F(OutputFileTest, ASignalThatEndsTheRunKeepsTheFileAndLeavesNothingElse) {
  const std::string started = fresh_folder("output-file-signal") + "started";
  struct Moment {
    const char* name;
    bool password_command;  // the signal comes while it runs; else during a slow sign-in
    int signal;
  };
  const Moment moments[] = {
      {.name = "the sign-in", .password_command = false, .signal = SIGTERM},
      {.name = "the password command", .password_command = true, .signal = SIGINT}};
  answer_sign_in(service, Answer{.body = token_answer(), .delay = std::chrono::seconds(3)});
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    write_file("shifts.csv", "old");
    std::filesystem::remove(started);
    service.clear_requests();
    auto env = service_env(service);
    if (m.password_command) {
      env.erase("KORVANI_PASSWORD");
      env["KORVANI_PASSWORD_COMMAND"] = "touch " + started + "; exec sleep 30";
    }
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"-o", folder + "shifts.csv"});
    PtySession program(args, env);
    ASSERT_TRUE(within_time([&] {
      return m.password_command ? std::filesystem::exists(started) : !service.requests().empty();
    }));
    // Nothing is made before the result is ready.
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.csv"));
    program.signal(m.signal);
    EXPECT_EQ(program.wait_exit(), 128 + m.signal);
    EXPECT_EQ(file_contents(folder + "shifts.csv"), "old");
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.csv"));
  }
}

// A service that stalls, at the sign-in or on a chunk: the folder holds nothing new meanwhile;
// the file is replaced only once the result is whole.
TEST_F(OutputFileTest, NoTemporaryFileIsMadeBeforeTheResultIsReady) {
  struct Stall {
    const char* name;
    std::string path;  // the call that stalls
    Answer answer;
  };
  const Stall stalls[] = {
      {.name = "the sign-in",
       .path = "",
       .answer = Answer{.body = token_answer(), .delay = std::chrono::milliseconds(1500)}},
      {.name = "a chunk",
       .path = "/actualshifts/past/2026-01-14",
       .answer = Answer{.body = "[]", .delay = std::chrono::milliseconds(1500)}},
  };
  for (const Stall& stall : stalls) {
    SCOPED_TRACE(stall.name);
    write_file("shifts.csv", "old");
    serve_a_whole_report();
    service.clear_requests();
    if (stall.path.empty()) {
      answer_sign_in(service, stall.answer);
    } else {
      service.script("GET", stall.path, stall.answer);
    }
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"-f", "csv", "-o", folder + "shifts.csv"});
    PtySession program(args, service_env(service));
    ASSERT_TRUE(within_time([&] {
      const auto requests = service.requests();
      return stall.path.empty() ? !requests.empty()
                                : std::any_of(requests.begin(), requests.end(),
                                              [&](const auto& r) { return r.path == stall.path; });
    }));
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.csv"));
    EXPECT_EQ(file_contents(folder + "shifts.csv"), "old");
    EXPECT_EQ(program.wait_exit(), 0);
    EXPECT_EQ(file_contents(folder + "shifts.csv"), kCsv);
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.csv"));
  }
}

// Replaced by a rename, FILE keeps its mode; a FILE with other names is written in place once
// the result is ready, so that every name shows it.
TEST_F(OutputFileTest, TheFileKeepsItsModeAndItsOtherNames) {
  write_file("shifts.csv", "old");
  chmod((folder + "shifts.csv").c_str(), 0640);
  struct stat before {};
  ASSERT_EQ(stat((folder + "shifts.csv").c_str(), &before), 0);
  ProgramResult result = report_into("shifts.csv", service_env(service));
  EXPECT_EQ(result.status, 0) << result.err;
  struct stat after {};
  ASSERT_EQ(stat((folder + "shifts.csv").c_str(), &after), 0);
  EXPECT_EQ(file_contents(folder + "shifts.csv"), kCsv);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino);

  write_file("shifts.csv", "old");
  std::filesystem::create_hard_link(folder + "shifts.csv", folder + "published.csv");
  ASSERT_EQ(stat((folder + "shifts.csv").c_str(), &before), 0);
  result = report_into("shifts.csv", service_env(service));
  EXPECT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(stat((folder + "shifts.csv").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(file_contents(folder + "shifts.csv"), kCsv);
  EXPECT_EQ(file_contents(folder + "published.csv"), kCsv);
  EXPECT_THAT(folder_names(folder), ElementsAre("published.csv", "shifts.csv"));
}

// Written through the descriptor the name stands for, as it is: a log opened to append keeps
// what the shell wrote before and after, a pipe takes it, and an open file since deleted is
// written, never a new file named after it.
TEST_F(OutputFileTest, ADescriptorNamedAsTheFileIsWrittenAsItIs) {
  struct Case {
    const char* name;
    std::string script;    // run by sh with the program and its arguments as "$@"
    std::string out = {};  // on standard output
    std::string log = {};  // in the folder's file "log", "" for none
  };
  const Case cases[] = {
      {.name = "- in a subshell appending to a log",
       .script = "( echo before; \"$@\" -o -; echo after ) >> log",
       .log = "before\n" + kCsv + "after\n"},
      {.name = "/dev/stdout in a subshell appending to a log",
       .script = "echo first > log; ( echo before; \"$@\" -o /dev/stdout; echo after ) >> log",
       .log = "first\nbefore\n" + kCsv + "after\n"},
      {.name = "/dev/fd/3 appending to a log",
       .script = "echo before > log; \"$@\" -o /dev/fd/3 3>> log; echo after >> log",
       .log = "before\n" + kCsv + "after\n"},
      {.name = "/proc/self/fd/3 appending to a log",
       .script = "echo before > log; \"$@\" -o /proc/self/fd/3 3>> log; echo after >> log",
       .log = "before\n" + kCsv + "after\n"},
      {.name = "/dev/stdout into a pipe", .script = "\"$@\" -o /dev/stdout | cat", .out = kCsv},
      {.name = "/dev/fd/3, an open file since deleted",
       .script = "exec 3<> gone.txt; rm gone.txt; \"$@\" -o /dev/fd/3; cat /dev/fd/3",
       .out = kCsv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::vector<std::string> args = {"/bin/sh", "-c", c.script, "sh", KORVANI_BINARY};
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"-f", "csv"});
    const ProgramResult result =
        run_korvani({.args = args, .env = service_env(service), .cwd = folder});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.out);
    if (c.log.empty()) {
      EXPECT_THAT(folder_names(folder), ElementsAre());
    } else {
      EXPECT_EQ(file_contents(folder + "log"), c.log);
      EXPECT_THAT(folder_names(folder), ElementsAre("log"));
    }
  }
}

// Decided with the command line, which words it (command_line_test.cpp): the file untouched
// and nothing sent.
TEST_F(OutputFileTest, AFormatTheFilesNameContradictsIsAUsageErrorBeforeAnythingIsSent) {
  struct Case {
    std::vector<std::string> args;  // after the program's name, before the period
    std::string file;
    std::string part;  // of the message, telling which it is
    std::string help;
  };
  const Case cases[] = {
      {.args = {"shifts", "-f", "table", "-o", "shifts.ics"},
       .file = "shifts.ics",
       .part = "--format table does not match shifts.ics",
       .help = "'korvani shifts --help'"},
      {.args = {"report", "-o", "shifts.ics"},
       .file = "shifts.ics",
       .part = "korvani shifts -o shifts.ics",
       .help = "'korvani report --help'"},
      {.args = {"report", "--output=Report.CSV", "--format=json"},
       .file = "Report.CSV",
       .part = "--format json does not match Report.CSV",
       .help = "'korvani report --help'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    write_file(c.file, "old");
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), kReport.begin() + 1, kReport.end());
    const ProgramResult result =
        run_korvani({.args = args, .env = service_env(service), .cwd = folder});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(lines_of(result.err),
                ElementsAre(AllOf(StartsWith("korvani: "), HasSubstr(c.part)), HasSubstr(c.help)));
    EXPECT_EQ(file_contents(folder + c.file), "old");
    EXPECT_THAT(folder_names(folder), ElementsAre(c.file));
  }
  EXPECT_TRUE(service.requests().empty());
}

// A calendar that says the same but for its stamps is left as it is: a synced folder uploads
// nothing, a calendar program reloads nothing. A changed event replaces it.
TEST_F(OutputFileTest, ACalendarThatOnlyItsStampsWouldChangeIsLeftAsItIs) {
  std::vector<std::string> args = {KORVANI_BINARY, "shifts"};
  args.insert(args.end(), kReport.begin() + 1, kReport.end());
  args.insert(args.end(), {"-o", "shifts.ics"});
  const auto run_shifts = [&] {
    return run_korvani({.args = args, .env = service_env(service), .cwd = folder});
  };
  const std::string path = folder + "shifts.ics";
  ProgramResult result = run_shifts();
  ASSERT_EQ(result.status, 0) << result.err;
  // The name chose the calendar.
  auto written = file_contents(path);
  ASSERT_TRUE(written.has_value());
  EXPECT_THAT(*written, StartsWith("BEGIN:VCALENDAR\r\n"));

  // Stamps of long ago, which the next run's differ from whatever the clock says.
  std::string old_stamps;
  for (const std::string& line : lines_of(*written)) {
    old_stamps += line.starts_with("DTSTAMP") ? "DTSTAMP:20000101T000000Z\r\n" : line + "\n";
  }
  ASSERT_NE(old_stamps, *written);
  write_file("shifts.ics", old_stamps);
  ASSERT_TRUE(make_an_hour_old(path));
  const auto before = file_identity(path);
  result = run_shifts();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file_contents(path), old_stamps);
  EXPECT_EQ(file_identity(path), before);
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));

  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5, "ActualShiftText": "Kitchen"}])"});
  result = run_shifts();
  EXPECT_EQ(result.status, 0);
  written = file_contents(path);
  ASSERT_TRUE(written.has_value());
  EXPECT_THAT(*written, HasSubstr("SUMMARY:Kitchen\r\n"));
  EXPECT_NE(file_identity(path)->inode, before->inode);
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// A terminal on standard output changes nothing in the file: no styles, and text exactly as
// the service sent it, where the terminal would be shown it made printable.
TEST_F(OutputFileTest, TheFileTakesDataEvenWhenStandardOutputIsATerminal) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10", "ActualShiftHours": 1, "ActualShiftText": "Desk \u202egpj.exe"}])"});
  auto env = service_env(service);
  env["TERM"] = "xterm-256color";
  for (const char* format : {"table", "csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string file = folder + format;
    std::vector<std::string> args = {KORVANI_BINARY};
    args.insert(args.end(), kReport.begin(), kReport.end());
    args.insert(args.end(), {"-f", format, "-o" + file});
    PtySession terminal(args, env);
    EXPECT_EQ(terminal.wait_exit(), 0);
    EXPECT_THAT(terminal.output(), Not(HasSubstr("Desk")));
    const auto written = file_contents(file);
    ASSERT_TRUE(written.has_value());
    EXPECT_THAT(*written, HasSubstr("Desk"));
    EXPECT_TRUE(no_escape_in(*written));
    if (std::string_view(format) == "csv") {
      EXPECT_THAT(*written, HasSubstr("Desk \xE2\x80\xAEgpj.exe"));
    }
  }
}

}  // namespace
}  // namespace korvani
