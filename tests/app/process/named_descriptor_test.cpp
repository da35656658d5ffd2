// Names that stand for a descriptor the program was given, and which descriptors it may write.

#include "app/process/named_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/scratch_folder.h"

namespace korvani {
namespace {

// Checks how a name is turned into a descriptor number, and then which real descriptors are
// accepted for writing. The first test passes strings only, so 7 or 123 need not be open. The
// second opens one descriptor of each kind and compares the answer, or the error text, for each.
TEST(NamedDescriptor, IsReadFromTheNameAlone) {
  struct Case {
    const char* name;
    std::optional<int> fd;
  };
  // The number must be plain decimal: a leading zero, a sign, no digits or a trailing letter gives
  // no descriptor, and 99999999999 does not fit a 32-bit int. /proc/1 names another process's
  // descriptors.
  const Case cases[] = {
      {"-", 1},
      {"/dev/stdout", 1},
      {"/dev/stdin", 0},
      {"/dev/stderr", 2},
      {"/dev/fd/1", 1},
      {"/dev/fd/7", 7},
      {"/dev/fd/123", 123},
      {"/proc/self/fd/3", 3},
      {"/dev/fd/07", std::nullopt},
      {"/dev/fd/+7", std::nullopt},
      {"/dev/fd/", std::nullopt},
      {"/dev/fd/7x", std::nullopt},
      {"/dev/fd/99999999999", std::nullopt},
      {"/proc/1/fd/3", std::nullopt},
      {"/dev/stdout/x", std::nullopt},
      {"./-", std::nullopt},
      {"--", std::nullopt},
      {"shifts.csv", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(named_descriptor(c.name), c.fd);
  }
}

// Only what the program was given, open for writing: never one of its own descriptors, which
// it opens with close-on-exec.
TEST(CheckGivenForWriting, TakesAGivenDescriptorOpenForWritingOnly) {
  // Plain pipe() sets no close-on-exec flag, so both ends look like descriptors inherited from a
  // parent.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string file = test::fresh_folder("named-descriptor") + "log";
  const int appended = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  const int read_only = open(file.c_str(), O_RDONLY);
  // Writable like the appended one, so the refusal can come only from close-on-exec.
  const int own = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  const int path_only = open(file.c_str(), O_PATH);
  int closed[2];
  ASSERT_EQ(pipe(closed), 0);
  // Closed after the other opens: a new descriptor takes the lowest free number, so a later open
  // could reuse this one and the closed case would meet a live descriptor.
  close(closed[1]);
  struct Case {
    const char* name;
    int fd;
    const char* refused;  // nullptr: taken
  };
  const Case cases[] = {
      {"a pipe's writing end", pipe_fds[1], nullptr},
      {"a file opened to append", appended, nullptr},
      {"a pipe's reading end", pipe_fds[0], "Bad file descriptor"},
      {"a file opened to read", read_only, "Bad file descriptor"},
      {"the program's own", own, "Bad file descriptor"},
      {"a path only", path_only, "Bad file descriptor"},
      {"a closed descriptor", closed[1], "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<void> checked = check_given_for_writing(c.fd);
    if (c.refused == nullptr) {
      EXPECT_TRUE(checked.has_value()) << checked.error();
    } else {
      ASSERT_FALSE(checked.has_value());
      EXPECT_EQ(checked.error(), c.refused);
    }
  }
  // closed[1] is left out because it is closed already.
  for (int fd : {pipe_fds[0], pipe_fds[1], appended, read_only, own, path_only, closed[0]}) {
    close(fd);
  }
}

}  // namespace
}  // namespace korvani
