// A file replaced whole or not at all: what is in the folder before, during and after, its
// permission bits, the files it refuses, and a signal while it is being written.

#include "app/process/replaced_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/folder_files.h"
#include "terminal/interrupt.h"

namespace korvani {
namespace {

using namespace test;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace fs = std::filesystem;

void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The umask, for the time of a test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

class ReplacedFileTest : public ::testing::Test {
 protected:
  const std::string folder = fresh_folder("replaced-file");
  const std::string path = folder + "shifts.ics";
};

// The old contents of the file, or none for no file.
const std::optional<std::string> kBefore[] = {std::nullopt, "old\r\n", ""};

TEST_F(ReplacedFileTest, ACommitReplacesTheFileWhichStaysAsItWasUntilThen) {
  for (const auto& before : kBefore) {
    SCOPED_TRACE(before.value_or("(none)"));
    fs::remove(path);
    if (before) write_file(path, *before);
    {
      ReplacedFile file;
      ASSERT_TRUE(file.open(path).has_value());
      EXPECT_EQ(file.path(), path);
      std::fputs("new\r\ncalendar\r\n", file.stream());
      std::fflush(file.stream());
      // Written, not yet committed: a hidden file beside it holds the new contents.
      EXPECT_EQ(file_contents(path), before);
      const auto names = folder_names(folder);
      ASSERT_EQ(names.size(), before ? 2u : 1u);
      EXPECT_THAT(names.front(), StartsWith(".shifts.ics."));
      EXPECT_EQ(file_contents(folder + names.front()), "new\r\ncalendar\r\n");
      ASSERT_TRUE(file.commit().has_value());
      EXPECT_EQ(file_contents(path), "new\r\ncalendar\r\n");
    }
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
  }
}

TEST_F(ReplacedFileTest, WithoutACommitTheFileStaysAsItWasAndNothingElseIsLeft) {
  for (const auto& before : kBefore) {
    SCOPED_TRACE(before.value_or("(none)"));
    fs::remove(path);
    if (before) write_file(path, *before);
    {
      ReplacedFile file;
      ASSERT_TRUE(file.open(path).has_value());
      std::fputs(std::string(100000, 'x').c_str(), file.stream());
    }
    EXPECT_EQ(file_contents(path), before);
    EXPECT_EQ(folder_names(folder),
              before ? std::vector<std::string>{"shifts.ics"} : std::vector<std::string>{});
  }
}

const std::string kCalendar =
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20260301T060000Z\r\n"
    "SUMMARY:Desk\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// `kCalendar` with `from` replaced by `to`.
std::string calendar_with(const std::string& from, const std::string& to) {
  std::string text = kCalendar;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST_F(ReplacedFileTest, NewContentsThatSayTheSameButForTheStampLeaveTheFileAsItIs) {
  struct Case {
    const char* name;
    std::optional<std::string> before = std::nullopt;  // none: no file
    std::string after;
    std::string_view stamp = {};
    bool kept;
  };
  const Case cases[] = {
      {.name = "the calendar again, a new stamp",
       .before = kCalendar,
       .after = calendar_with("060000Z", "070000Z"),
       .stamp = "DTSTAMP",
       .kept = true},
      {.name = "the same bytes", .before = kCalendar, .after = kCalendar, .kept = true},
      {.name = "both empty", .before = "", .after = "", .kept = true},
      {.name = "a new stamp where every line counts",
       .before = kCalendar,
       .after = calendar_with("060000Z", "070000Z"),
       .kept = false},
      {.name = "a changed event",
       .before = kCalendar,
       .after = calendar_with("SUMMARY:Desk", "SUMMARY:Kitchen"),
       .stamp = "DTSTAMP",
       .kept = false},
      {.name = "one more event",
       .before = kCalendar,
       .after =
           calendar_with("END:VCALENDAR", "BEGIN:VEVENT\r\nUID:2\r\nEND:VEVENT\r\nEND:VCALENDAR"),
       .stamp = "DTSTAMP",
       .kept = false},
      {.name = "an event fewer",
       .before =
           calendar_with("END:VCALENDAR", "BEGIN:VEVENT\r\nUID:2\r\nEND:VEVENT\r\nEND:VCALENDAR"),
       .after = kCalendar,
       .stamp = "DTSTAMP",
       .kept = false},
      {.name = "no file", .after = kCalendar, .stamp = "DTSTAMP", .kept = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    std::optional<FileIdentity> before;
    if (c.before) {
      write_file(path, *c.before);
      ASSERT_TRUE(make_an_hour_old(path));
      before = file_identity(path);
    }
    ReplacedFile file;
    ASSERT_TRUE(file.open(path).has_value());
    std::fputs(c.after.c_str(), file.stream());
    ASSERT_TRUE(file.commit(c.stamp).has_value());
    EXPECT_EQ(file_contents(path), c.kept ? c.before : c.after);
    if (before) {
      EXPECT_EQ(file_identity(path) == before, c.kept);
    }
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
  }
}

// Root reads any file: only a user's own permissions can refuse it.
TEST_F(ReplacedFileTest, AFileThatCannotBeReadForTheComparisonIsReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  write_file(path, kCalendar, 0200);
  const auto before = file_identity(path);
  ReplacedFile file;
  ASSERT_TRUE(file.open(path).has_value());
  std::fputs(kCalendar.c_str(), file.stream());
  ASSERT_TRUE(file.commit("DTSTAMP").has_value());
  EXPECT_NE(file_identity(path)->inode, before->inode);
  chmod(path.c_str(), 0600);
  EXPECT_EQ(file_contents(path), kCalendar);
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

TEST_F(ReplacedFileTest, TheNewFileHasThePermissionBitsOfTheOldOrTheUmasksDefault) {
  struct Case {
    std::optional<mode_t> before;  // none: no file
    mode_t umask;
    mode_t after;
  };
  const Case cases[] = {
      {.before = std::nullopt, .umask = 022, .after = 0644},
      {.before = std::nullopt, .umask = 077, .after = 0600},
      {.before = 0600, .umask = 022, .after = 0600},
      // Bits the umask would take away are given back, and an unwritable file is replaced.
      {.before = 0664, .umask = 022, .after = 0664},
      {.before = 0444, .umask = 077, .after = 0444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    fs::remove(path);
    if (c.before) write_file(path, "old", *c.before);
    const ScopedUmask mask(c.umask);
    ReplacedFile file;
    ASSERT_TRUE(file.open(path).has_value());
    ASSERT_TRUE(file.commit().has_value());
    EXPECT_EQ(mode_of(path), c.after);
  }
}

TEST_F(ReplacedFileTest, APathThatCannotTakeANewFileIsRefusedBeforeAnythingIsMade) {
  fs::create_directory(folder + "sub");
  write_file(folder + "plain", "keep");
  fs::create_symlink(folder + "sub", folder + "link-to-folder");
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {.path = folder + "sub", .error = "Is a directory"},
      {.path = folder + "sub/", .error = "Is a directory"},
      {.path = folder + "link-to-folder", .error = "Is a directory"},
      {.path = folder + "missing/shifts.ics", .error = "No such file or directory"},
      {.path = folder + "plain/shifts.ics", .error = "Not a directory"},
      {.path = "/dev/null", .error = "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ReplacedFile file;
    const Result<void> opened = file.open(c.path);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error(), c.error);
    EXPECT_EQ(file.stream(), nullptr);
  }
  EXPECT_THAT(folder_names(folder), ElementsAre("link-to-folder", "plain", "sub"));
  EXPECT_THAT(folder_names(folder + "sub"), ElementsAre());
  EXPECT_EQ(file_contents(folder + "plain"), "keep");
}

// Root may write in any folder: only a user's own permissions can refuse it.
TEST_F(ReplacedFileTest, AFolderWithoutWritePermissionIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  write_file(path, "old");
  chmod(folder.c_str(), 0555);
  ReplacedFile file;
  const Result<void> opened = file.open(path);
  chmod(folder.c_str(), 0755);
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error(), "Permission denied");
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// Written through a link as the shell's ">" writes: the file it names is replaced (made when
// it is not there yet), the link stays; a link to something that is no regular file is refused.
TEST_F(ReplacedFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  const std::string elsewhere = fresh_folder("replaced-file-target");
  write_file(elsewhere + "real.ics", "target", 0600);
  fs::create_symlink(elsewhere + "real.ics", folder + "hop.ics");
  struct Case {
    std::string link;  // in `folder`, named "shifts.ics"
    std::string replaced;
  };
  const Case cases[] = {
      {.link = elsewhere + "real.ics", .replaced = elsewhere + "real.ics"},
      {.link = "hop.ics", .replaced = elsewhere + "real.ics"},  // relative, and a link in turn
      {.link = elsewhere + "new.ics", .replaced = elsewhere + "new.ics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::remove(path);
    fs::create_symlink(c.link, path);
    ReplacedFile file;
    ASSERT_TRUE(file.open(path).has_value());
    std::fputs(c.link.c_str(), file.stream());
    ASSERT_TRUE(file.commit().has_value());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(file_contents(c.replaced), c.link);
    EXPECT_THAT(folder_names(folder), ElementsAre("hop.ics", "shifts.ics"));
  }
  EXPECT_EQ(mode_of(elsewhere + "real.ics"), 0600u);
  EXPECT_THAT(folder_names(elsewhere), ElementsAre("new.ics", "real.ics"));

  fs::remove(path);
  fs::create_symlink("/dev/null", path);
  ReplacedFile device;
  const Result<void> opened = device.open(path);
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error(), "not a regular file");
  EXPECT_TRUE(fs::is_symlink(path));
}

// A write the system refuses only when the buffer is written out, at the commit.
TEST_F(ReplacedFileTest, ACommitThatCannotWriteKeepsTheFileAndLeavesNothingElse) {
  write_file(path, "old");
  ReplacedFile file;
  ASSERT_TRUE(file.open(path).has_value());
  std::fputs(std::string(3000, 'x').c_str(), file.stream());
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit small{1000, saved.rlim_max};
  auto* const handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const Result<void> committed = file.commit();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, handler);
  ASSERT_FALSE(committed.has_value());
  EXPECT_EQ(committed.error(), "File too large");
  EXPECT_EQ(file_contents(path), "old");
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// A signal that ends the program while the new contents are written removes them.
TEST_F(ReplacedFileTest, ASignalThatEndsTheProgramLeavesTheFileAndNothingElse) {
  for (const auto& before : kBefore) {
    SCOPED_TRACE(before.value_or("(none)"));
    fs::remove(path);
    if (before) write_file(path, *before);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_interrupt_handlers();
      ReplacedFile file;
      if (!file.open(path)) _exit(2);
      std::fputs("half", file.stream());
      std::fflush(file.stream());
      raise(SIGTERM);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(file_contents(path), before);
    EXPECT_EQ(folder_names(folder),
              before ? std::vector<std::string>{"shifts.ics"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace korvani
