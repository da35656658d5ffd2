// Where a command's result goes: a descriptor the program was given, written as it is (its
// offset and append mode kept, never reopened or cut), and a file that takes the result only
// once a whole run has ended.

#include "app/commands/command_output.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/captured_console.h"
#include "support/folder_files.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/scratch_folder.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// Descriptor 1 is `fd` while this lives, with the C library's stdout flushed around it.
class StandardOutputAs {
 public:
  // The comma operator flushes first and duplicates second, so text already buffered reaches the
  // old target and not `fd`. The duplicate has to exist before dup2 below replaces descriptor 1.
  explicit StandardOutputAs(int fd) : saved_((std::fflush(stdout), dup(STDOUT_FILENO))) {
    dup2(fd, STDOUT_FILENO);
  }
  ~StandardOutputAs() {
    // Text still buffered belongs to `fd`, so it has to leave before descriptor 1 is put back.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  // A copy would restore descriptor 1 and close `saved_` a second time.
  StandardOutputAs(const StandardOutputAs&) = delete;
  StandardOutputAs& operator=(const StandardOutputAs&) = delete;

 private:
  // Owned: a duplicate of the earlier descriptor 1, closed by the destructor. The `fd` handed in
  // stays the caller's to close.
  int saved_;
};

class CommandOutputTest : public ::testing::Test {
 protected:
  // `name` opened as the report's output, "data\n" written, and the run ended with `run`: the
  // program's status.
  ExitStatus write_data_to(const std::string& name, ExitStatus run = ExitStatus::ok,
                           StandardStreams streams = {}) {
    auto output = CommandOutput::open(name, "the report", streams, {}, messages.console());
    // A refused name ends here with its own status: nothing is written and `run` plays no part.
    if (!output) return output.error();
    output->console().write_raw("data\n");
    return output->finish(run, messages.console());
  }

  const std::string folder = fresh_folder("command-output");
  // Collects over all calls of one test, so a check for empty text covers each call made before
  // it.
  CapturedConsole messages;
};

TEST_F(CommandOutputTest, ADescriptorIsWrittenAsItIsWithItsOffsetAndAppendMode) {
  struct Case {
    std::string name;  // {fd} for the descriptor's number
    bool append;
  };
  const Case cases[] = {
      {.name = "-", .append = true},
      {.name = "/dev/stdout", .append = true},
      {.name = "/dev/fd/{fd}", .append = true},
      {.name = "/proc/self/fd/{fd}", .append = true},
      {.name = "/dev/fd/{fd}", .append = false},
  };
  const std::string log = folder + "log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.append ? ", appending" : ", at its offset"));
    // The temporary stream cuts the file to these 28 bytes and closes at the end of the statement,
    // so each case starts from the same content.
    std::ofstream(log) << "before\nTAIL-OF-THE-OLD-FILE\n";
    const int fd = open(log.c_str(), O_WRONLY | (c.append ? O_APPEND : 0));
    ASSERT_GE(fd, 0);
    // The offset matters in the case without append mode; with O_APPEND each write goes to the end
    // of the file whatever the offset is.
    ASSERT_EQ(lseek(fd, 7, SEEK_SET), 7);  // after "before\n"
    std::string name = c.name;
    if (const auto at = name.find("{fd}"); at != std::string::npos) {
      name.replace(at, 4, std::to_string(fd));
    }
    ExitStatus status;
    if (c.name == "-" || c.name == "/dev/stdout") {
      // Shares the offset and flags of `fd`, as dup2 copies the descriptor and not the open file.
      // It lives for this block alone, so the checks below run with the real standard output back.
      const StandardOutputAs redirected(fd);
      status = write_data_to(name);
    } else {
      status = write_data_to(name);
    }
    EXPECT_EQ(status, ExitStatus::ok);
    // Lands right behind "data\n" if the result went through the same open file. A reopened one
    // would have had an offset of its own and left this one at 7.
    EXPECT_EQ(write(fd, "after\n", 6), 6);
    EXPECT_EQ((fcntl(fd, F_GETFL) & O_APPEND) != 0, c.append);
    close(fd);
    // Without append mode, "data\n" and "after\n" are 5 + 6 = 11 bytes and overwrite
    // "TAIL-OF-THE", leaving "-OLD-FILE\n": the file was not cut either.
    EXPECT_EQ(file_contents(log), c.append ? "before\nTAIL-OF-THE-OLD-FILE\ndata\nafter\n"
                                           : "before\ndata\nafter\n-OLD-FILE\n");
    EXPECT_EQ(messages.text(), "");
    EXPECT_THAT(folder_names(folder), ElementsAre("log"));
  }
}

TEST_F(CommandOutputTest, APipeAndADeletedOpenFileAreWrittenThroughTheirDescriptors) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(write_data_to("/dev/fd/" + std::to_string(pipe_fds[1])), ExitStatus::ok);
  // With the write end closed, the read below returns 0 instead of waiting if nothing was sent.
  close(pipe_fds[1]);
  char read_back[16] = {};
  // Five bytes are "data\n"; the rest of the zeroed array ends the string for the comparison after
  // it.
  EXPECT_EQ(read(pipe_fds[0], read_back, sizeof read_back), 5);
  EXPECT_STREQ(read_back, "data\n");
  close(pipe_fds[0]);

  // The kernel calls it "gone.txt (deleted)": a name that must never be made.
  const std::string gone = folder + "gone.txt";
  const int writing = open(gone.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // A second open gives reading an offset of its own, still 0 after the writes. Both opens come
  // before unlink, which takes the path away but keeps the file while a descriptor holds it.
  const int reading = open(gone.c_str(), O_RDONLY);
  ASSERT_EQ(unlink(gone.c_str()), 0);
  for (const std::string name : {"/proc/self/fd/", "/dev/fd/"}) {
    EXPECT_EQ(write_data_to(name + std::to_string(writing)), ExitStatus::ok);
  }
  std::string back(32, '\0');
  back.resize(static_cast<std::size_t>(read(reading, back.data(), back.size())));
  EXPECT_EQ(back, "data\ndata\n");
  close(writing);
  close(reading);
  EXPECT_THAT(folder_names(folder), ElementsAre());
  EXPECT_EQ(messages.text(), "");
}

// Said before anything is sent, naming what was asked for.
TEST_F(CommandOutputTest, ADescriptorThatCannotTakeTheResultIsRefused) {
  const int read_only = open("/dev/null", O_RDONLY);
  int closed[2];
  ASSERT_EQ(pipe(closed), 0);
  // The number of the write end now names no open descriptor, which is what the first case asks
  // for. A descriptor opened later could be given that number again.
  close(closed[1]);
  struct Case {
    std::string name;
    StandardStreams streams = {};
    std::string line;
  };
  // The closed streams are told through the flags, while the test's own descriptors 1 and 2 stay
  // open. For "-" the message uses the label handed to open, "the report", as there is no path to
  // name.
  const Case cases[] = {
      {.name = "/dev/fd/" + std::to_string(closed[1]),
       .line = cannot_write("/dev/fd/" + std::to_string(closed[1])) + "Bad file descriptor"},
      {.name = "/dev/fd/" + std::to_string(read_only),
       .line = cannot_write("/dev/fd/" + std::to_string(read_only)) + "Bad file descriptor"},
      {.name = "/dev/stderr",
       .streams = {.stderr_closed = true},
       .line = cannot_write("/dev/stderr") + "Bad file descriptor"},
      {.name = "-",
       .streams = {.stdout_closed = true},
       .line = cannot_write("the report") + "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedConsole said;
    auto output = CommandOutput::open(c.name, "the report", c.streams, {}, said.console());
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error(), ExitStatus::write_failed);
    EXPECT_THAT(said.lines(), ElementsAre(c.line));
  }
  close(read_only);
  close(closed[0]);
}

// Held until the run has ended: only a whole one puts it in place.
TEST_F(CommandOutputTest, AFileTakesTheResultOnlyWhenTheRunEndsWhole) {
  const std::string file = folder + "hours.csv";
  // The incomplete run comes first, so the second pass finds the folder still empty before its own
  // finish: the first run left no file behind.
  for (const ExitStatus run : {ExitStatus::incomplete, ExitStatus::ok}) {
    SCOPED_TRACE(static_cast<int>(run));
    auto output = CommandOutput::open(file, "the report", {}, {}, messages.console());
    ASSERT_TRUE(output.has_value());
    output->console().write_raw("data\n");
    EXPECT_THAT(folder_names(folder), ElementsAre());
    EXPECT_EQ(output->finish(run, messages.console()), run);
  }
  EXPECT_EQ(file_contents(file), "data\n");
  // One line after two runs: the incomplete one reports the file as kept, the whole one says
  // nothing.
  EXPECT_THAT(messages.lines(), ElementsAre(kept_as_it_was(file, kPartNotRetrieved)));
}

}  // namespace
}  // namespace korvani
