// Running out of memory, each way in a child process of its own: one line, status 5, and the
// same clean-up as a signal that ends the program; any other exception that nothing catches
// is cleaned up after too, then aborts as before.

#include "app/process/out_of_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/messages.h"
#include "support/scratch_folder.h"
#include "terminal/interrupt.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// Where the child's cleanup leaves its mark; set before the fork.
const char* g_cleaned_mark = nullptr;

void leave_mark() { close(open(g_cleaned_mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600)); }

// More than any machine can give: the allocation fails at once, whatever the memory free.
volatile std::size_t g_impossible_size = std::size_t{1} << 60;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator reports a failed `new` itself and never calls the new-handler.
constexpr bool kNewHandlerCalled = false;
#else
constexpr bool kNewHandlerCalled = true;
#endif

// Runs `fault` where no catch can take what it throws: the test framework catches what the
// test's own thread throws, which the program's main() would not.
void uncaught(void (*fault)()) { std::thread(fault).join(); }

struct Way {
  const char* name;
  bool failed_new;  // a `new` that fails, rather than a bad_alloc thrown
  std::function<void()> run;
};

struct Ending {
  int status = -1;  // exit status, or 128 + signal
  std::string err;
};

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override { g_cleaned_mark = mark.c_str(); }

  // Runs `way` in a child that registered what the handlers undo.
  Ending end_by(const std::function<void()>& way) {
    std::filesystem::remove(mark);
    std::ofstream(temporary) << "half";
    int err[2];
    if (pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
      const rlimit no_core{0, 0};  // the abort leaves no core file behind
      setrlimit(RLIMIT_CORE, &no_core);
      dup2(err[1], STDERR_FILENO);
      install_interrupt_handlers();
      end_cleanly_when_out_of_memory();
      set_interrupt_cleanup(leave_mark);
      remove_on_interrupt(temporary.c_str());
      way();
      _exit(0);
    }
    close(err[1]);
    Ending ending;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
      ending.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
  }

  const std::string folder = fresh_folder("out-of-memory");
  const std::string mark = folder + "cleaned";
  const std::string temporary = folder + ".out.csv.tmp";
};

TEST_F(OutOfMemory, AnywhereEndsWithOneLineAndStatus5AfterTheCleanUp) {
  const Way ways[] = {
      {.name = "a failed new",
       .failed_new = true,
       .run = [] { delete[] new char[g_impossible_size]; }},
      {.name = "a failed new under a catch (...)",
       .failed_new = true,
       .run =
           [] {
             try {
               std::vector<char> huge(g_impossible_size);
             } catch (...) {
             }
           }},
      {.name = "a failed new in another thread",
       .failed_new = true,
       .run = [] { std::thread([] { delete[] new char[g_impossible_size]; }).join(); }},
      {.name = "a bad_alloc thrown and not caught", .failed_new = false, .run = [] {
         uncaught([] { throw std::bad_alloc(); });
       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (way.failed_new && !kNewHandlerCalled) continue;
    const Ending ending = end_by(way.run);
    EXPECT_EQ(ending.status, 5);
    EXPECT_EQ(ending.err, std::string(kOutOfMemory) + "\n");
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
}

TEST_F(OutOfMemory, AnotherExceptionNothingCatchesIsCleanedUpAfterAndAborts) {
  const Ending ending =
      end_by([] { uncaught([] { throw std::runtime_error("a fault of the program's own"); }); });
  EXPECT_EQ(ending.status, 128 + SIGABRT);
  EXPECT_NE(ending.err.find("a fault of the program's own"), std::string::npos) << ending.err;
  EXPECT_TRUE(std::filesystem::exists(mark));
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

}  // namespace
}  // namespace korvani
