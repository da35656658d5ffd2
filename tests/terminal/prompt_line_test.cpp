// Prompts in line mode: standard input is a pipe, not a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "terminal/prompt.h"

namespace korvani {
namespace {

// A Prompter reading `input` from a pipe (closed after it) and printing to memory.
class LineMode : public ::testing::Test {
 protected:
  // Writes the whole input before anything reads it, so it must fit in the pipe's buffer or the
  // write would block. Closing the write end lets a prompt meet the end of input after the last
  // line. Call it once, before prompter(), which dereferences an optional that is empty until
  // then.
  void feed(const std::string& input) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    read_fd_ = fds[0];
    prompter_.emplace(read_fd_, console_, false);
  }
  void TearDown() override {
    // The stream is closed before its buffer is freed, since fclose may still write to it; the
    // buffer of open_memstream is the caller's to free.
    if (read_fd_ >= 0) close(read_fd_);
    std::fclose(out_);
    std::free(data_);
  }
  Prompter& prompter() { return *prompter_; }
  std::string output() {
    // data_ and size_ are only brought up to date by a flush or a close.
    std::fflush(out_);
    return std::string(data_, size_);
  }

  const std::vector<std::string> choices_ = {"Last 30 days", "This month", "Custom range"};

 private:
  // Declaration order matters: out_ takes the addresses of data_ and size_, so they must be
  // initialised first, and console_ needs out_.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* out_ = open_memstream(&data_, &size_);
  Console console_{out_, false, false};
  int read_fd_ = -1;
  std::optional<Prompter> prompter_;
};

TEST_F(LineMode, SelectTakesTheNumberAndListsChoicesFromOne) {
  feed("2\n");
  EXPECT_EQ(prompter().select("Period?", choices_), "This month");
  const std::string out = output();
  EXPECT_NE(out.find("Period?"), std::string::npos);
  EXPECT_NE(out.find("1) Last 30 days\n"), std::string::npos) << out;
  EXPECT_NE(out.find("3) Custom range\n"), std::string::npos) << out;
}

TEST_F(LineMode, SelectTakesTheExactChoiceText) {
  // The carriage return before the newline is not part of the answer, or the exact match would
  // fail.
  feed("Custom range\r\n");
  EXPECT_EQ(prompter().select("Period?", choices_), "Custom range");
}

TEST_F(LineMode, SelectAsksAgainOnAnythingElse) {
  // With three choices, 4 is past the end, 0 is before the first, "custom range" differs in case
  // and the blank line names nothing; only the final 1 is taken.
  feed("4\ncustom range\n0\n\n1\n");
  EXPECT_EQ(prompter().select("Period?", choices_), "Last 30 days");
  const std::string out = output();
  EXPECT_NE(out.find("korvani: \"custom range\" is not one of the choices."), std::string::npos)
      << out;
}

TEST_F(LineMode, TextTakesAnEmptyLineAsItsDefault) {
  feed("\n");
  EXPECT_EQ(prompter().text("Start date:", "2024-01-01"), "2024-01-01");
}

TEST_F(LineMode, EndOfInputCancels) {
  feed("7\n");
  EXPECT_EQ(prompter().select("Period?", choices_), std::nullopt);  // asks again, then ends
  // The end of input is lasting: later prompts of other kinds are cancelled too.
  EXPECT_EQ(prompter().text("Email:"), std::nullopt);
  EXPECT_EQ(prompter().password("Password:"), std::nullopt);
}

TEST_F(LineMode, SuccessivePromptsReadSuccessiveLines) {
  // A prompt must not swallow input beyond its own line, or the next would miss its answer. An
  // unfinished last line still counts as one.
  feed("ann@example.com\ns3cret\n2\nlast line without newline");
  EXPECT_EQ(prompter().text("Email:"), "ann@example.com");
  EXPECT_EQ(prompter().password("Password:"), "s3cret");
  EXPECT_EQ(prompter().select("Period?", choices_), "This month");
  EXPECT_EQ(prompter().text("Note:"), "last line without newline");
  EXPECT_EQ(prompter().text("More:"), std::nullopt);
  EXPECT_EQ(output().find("s3cret"), std::string::npos);
}

// A question no one can see is not waited on: each kind gives no answer, and its answer is
// left unread.
TEST(UnwritableQuestion, GetsNoAnswer) {
  // Opening /dev/full succeeds, but data written to it fails with "no space left" when the stream
  // is flushed.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  Console console(full, false, false);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Each line would be a valid answer to its question, so an empty result cannot come from bad
  // input.
  const std::string input = "1\nanswer\nsecret\n";
  ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  Prompter prompter(fds[0], console, false);
  EXPECT_EQ(prompter.select("Which?", {"one", "two"}), std::nullopt);
  EXPECT_EQ(prompter.text("Name:"), std::nullopt);
  EXPECT_EQ(prompter.password("Password:"), std::nullopt);
  char left[64];
  // All 16 bytes must still be there. With the write end closed, this read returns 0 rather than
  // blocking if they were consumed.
  EXPECT_EQ(read(fds[0], left, sizeof left), static_cast<ssize_t>(input.size()));
  close(fds[0]);
  std::fclose(full);
}

}  // namespace
}  // namespace korvani
