// Running out of memory on the real program, made to happen without exhausting the machine:
// the program runs under a small limit of address space (prlimit --as), a little above what a
// run with small answers takes, and the service answers a few megabytes. It ends with one line
// and status 5, its terminal and its output file as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/folder_files.h"
#include "support/messages.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/terminal_modes.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;
using ::testing::ElementsAre;

// A list of records of about `bytes` bytes in all, each with a long text.
std::string records_of(std::size_t bytes) {
  const std::string record = R"({"Date":"2026-01-12T08:00:00","ActualShiftHours":2,)"
                             R"("ActualShiftText":")" +
                             std::string(1000, 'x') + "\"}";
  std::string list = "[" + record;
  while (list.size() + record.size() + 2 < bytes) list += "," + record;
  return list + "]";
}

// The most address space the process `pid` has taken so far, in KiB.
long peak_address_space_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
  }
  return -1;
}

// The C library's allocator told to map what is in use and little more, so that the address
// space follows the memory in use: one arena for all threads (rather than 64 MiB set aside for
// each), and every block from 128 KiB mapped when it is taken and unmapped when it is freed.
void follow_memory_in_use(std::map<std::string, std::string>& env) {
  env["MALLOC_ARENA_MAX"] = "1";
  env["MALLOC_MMAP_THRESHOLD_"] = "131072";
}

class OutOfMemoryOnTheRealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    accept_sign_in(service);
    env = service_env(service);
    env["TERM"] = "xterm";
    follow_memory_in_use(env);
  }

  // The menu up to the work days of the last 30 days, which ask the service.
  static void ask_for_work_days(PtySession& session) {
    ASSERT_TRUE(session.wait_for(kMainQuestion)) << session.output();
    session.send("\r");
    ASSERT_TRUE(session.wait_for(kSelectPeriod)) << session.output();
    session.send("\x1b[B\r");
  }

  // The most address space the menu takes, in KiB, to sign in and count the work days of small
  // answers: measured, as it depends on the machine's libraries.
  long small_run_peak_kib() {
    service.otherwise(always(Answer{.body = records_of(1000)}));
    PtySession session({KORVANI_BINARY}, env);
    ask_for_work_days(session);
    EXPECT_TRUE(session.wait_for(kMainQuestion)) << session.output();
    return peak_address_space_kib(session.pid());
  }

  FakeService service;
  std::map<std::string, std::string> env;
  const std::string folder = fresh_folder("out-of-memory");
};

TEST_F(OutOfMemoryOnTheRealProgram,
       EndsWithOneLineAndStatus5LeavingTheTerminalAndTheFileAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here allows";
#endif
  const long peak = small_run_peak_kib();
  ASSERT_GT(peak, 0);
  // 8 MiB more than the small run took: far from enough for an answer of 7 MiB.
  const std::string limit = "--as=" + std::to_string((peak + 8 * 1024) * 1024);
  service.otherwise(always(Answer{.body = records_of(std::size_t{7} << 20)}));
  {
    SCOPED_TRACE("the menu, its status line showing");
    PtySession session({"/usr/bin/prlimit", limit, KORVANI_BINARY}, env);
    ask_for_work_days(session);
    ASSERT_TRUE(session.wait_for(kFetching)) << session.output();
    EXPECT_EQ(session.wait_exit(), 5) << session.output();
    const std::string& output = session.output();
    EXPECT_TRUE(output.ends_with("\r\x1b[J\x1b[?25h"s + kOutOfMemory + "\r\n")) << output;
    termios after{};
    ASSERT_EQ(tcgetattr(session.master_fd(), &after), 0);
    EXPECT_TRUE(same_mode(fresh_terminal_mode(), after));
  }
  {
    SCOPED_TRACE("the report into a file");
    std::ofstream(folder + "hours.csv") << "old\n";
    const ProgramResult result =
        run_korvani({.args = {"/usr/bin/prlimit", limit, KORVANI_BINARY, "report", "--period",
                              "last-30", "-o", folder + "hours.csv"},
                     .env = env});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.err, kOutOfMemory + "\n"s);
    EXPECT_EQ(file_contents(folder + "hours.csv"), "old\n");
    EXPECT_THAT(folder_names(folder), ElementsAre("hours.csv"));
  }
}

}  // namespace
}  // namespace korvani
