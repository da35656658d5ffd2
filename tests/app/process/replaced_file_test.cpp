// A file written as the shell's ">" would write it, whole or not at all: what is in the folder
// before, during and after, the mode, owner and links the file keeps, the files it refuses,
// and a signal while it is being written.

#include "app/process/replaced_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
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

#include "app/process/file_place.h"
#include "support/folder_files.h"
#include "support/messages.h"
#include "support/other_user.h"
#include "support/scratch_folder.h"
#include "terminal/interrupt.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace fs = std::filesystem;

void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

struct stat stat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

mode_t mode_of(const std::string& path) { return stat_of(path).st_mode & 07777; }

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

// `text` written to `path` through a ReplacedFile and committed: "ok", or why not (the open's
// or the commit's failure, the latter with " (in part)" when the file was written part way).
std::string replace_with(const std::string& path, const std::string& text,
                         std::string_view stamp = {}) {
  ReplacedFile file;
  if (auto opened = file.open(path); !opened) return "open: " + opened.error();
  std::fputs(text.c_str(), file.stream());
  const auto committed = file.commit(stamp);
  if (committed) return "ok";
  return "commit: " + committed.error().why +
         (committed.error().written_in_part ? " (in part)" : "");
}

class ReplacedFileTest : public ::testing::Test {
 protected:
  const std::string folder = fresh_folder("replaced-file");
  const std::string path = folder + "shifts.ics";
};

// The old contents of the file, or none for no file.
const std::optional<std::string> kBefore[] = {std::nullopt, "old\r\n", ""};

// Nothing is made before the commit: a run that stalls, fails or is stopped leaves no hidden
// file behind, and none is there while it waits.
TEST_F(ReplacedFileTest, ACommitReplacesTheFileWhichStaysAsItWasUntilThenWithNothingBeside) {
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
      EXPECT_EQ(file_contents(path), before);
      EXPECT_EQ(folder_names(folder),
                before ? std::vector<std::string>{"shifts.ics"} : std::vector<std::string>{});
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
      {.name = "an empty result over a file", .before = kCalendar, .after = "", .kept = false},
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
    EXPECT_EQ(replace_with(path, c.after, c.stamp), "ok");
    EXPECT_EQ(file_contents(path), c.kept ? c.before : c.after);
    if (before) {
      EXPECT_EQ(file_identity(path) == before, c.kept);
    }
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
  }
}

// A user's own permissions, which root's would hide: as another user when run as root.
TEST_F(ReplacedFileTest, AFileThatCannotBeReadForTheComparisonIsReplaced) {
  write_file(path, kCalendar, 0200);
  ASSERT_TRUE(give_to_unprivileged(folder) && give_to_unprivileged(path));
  const auto before = file_identity(path);
  EXPECT_EQ(unprivileged([&] { return replace_with(path, kCalendar, "DTSTAMP"); }), "ok");
  EXPECT_NE(file_identity(path)->inode, before->inode);
  EXPECT_EQ(file_contents(path), kCalendar);
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// 0666 less the umask, and never writable by others: personal data, even under umask 000.
TEST_F(ReplacedFileTest, ANewFileTakesTheUmasksModeWithoutWriteForOthers) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const Case cases[] = {{.umask = 000, .mode = 0644},
                        {.umask = 002, .mode = 0644},
                        {.umask = 022, .mode = 0644},
                        {.umask = 027, .mode = 0640},
                        {.umask = 077, .mode = 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    fs::remove(path);
    const ScopedUmask mask(c.umask);
    EXPECT_EQ(replace_with(path, "new"), "ok");
    EXPECT_EQ(mode_of(path), c.mode);
  }
}

// Whatever the umask; another owner and group only where root may give them.
TEST_F(ReplacedFileTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  const uid_t me = geteuid();
  const gid_t my_group = getegid();
  std::vector<Case> cases = {{.mode = 0600, .owner = me, .group = my_group},
                             {.mode = 0664, .owner = me, .group = my_group},
                             {.mode = 0640, .owner = me, .group = my_group}};
  if (running_as_root()) {
    cases.push_back({.mode = 0640, .owner = 1234, .group = 5678});
    cases.push_back({.mode = 0444, .owner = kOtherUser, .group = 0});  // root writes it, as ">"
  }
  const ScopedUmask mask(077);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.owner));
    fs::remove(path);
    write_file(path, "old", c.mode);
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    const ino_t inode = stat_of(path).st_ino;
    EXPECT_EQ(replace_with(path, "new"), "ok");
    const struct stat after = stat_of(path);
    EXPECT_EQ(file_contents(path), "new");
    EXPECT_NE(after.st_ino, inode);  // replaced whole
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
  }
}

// A file of another user that the user may write, in the user's folder: a rename would make
// it the user's, so it is written in place, as ">" writes it.
TEST_F(ReplacedFileTest, AFileWhoseOwnerCouldNotBeKeptIsWrittenInPlace) {
  if (!running_as_root()) GTEST_SKIP() << "only root can make a file another user's";
  write_file(path, "old contents, longer", 0666);
  ASSERT_TRUE(give_to_unprivileged(folder));
  const struct stat before = stat_of(path);
  EXPECT_EQ(unprivileged([&] { return replace_with(path, "new"); }), "ok");
  const struct stat after = stat_of(path);
  EXPECT_EQ(file_contents(path), "new");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// Renamed over, the file's other names would keep the old contents: it is written in place,
// once the whole result is ready, and every name shows the new contents.
TEST_F(ReplacedFileTest, AFileWithOtherLinksIsWrittenInPlaceAndTheyStay) {
  const std::string other = folder + "other-name.ics";
  for (const std::string before : {"old", "old contents, longer than the new"}) {
    SCOPED_TRACE(before);
    fs::remove(path);
    fs::remove(other);
    write_file(path, before, 0640);
    fs::create_hard_link(path, other);
    const ino_t inode = stat_of(path).st_ino;
    EXPECT_EQ(replace_with(path, "new contents"), "ok");
    EXPECT_EQ(file_contents(path), "new contents");
    EXPECT_EQ(file_contents(other), "new contents");
    EXPECT_EQ(stat_of(path).st_ino, inode);
    EXPECT_EQ(stat_of(path).st_nlink, 2u);
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_THAT(folder_names(folder), ElementsAre("other-name.ics", "shifts.ics"));
  }
}

TEST_F(ReplacedFileTest, APathThatCannotBeWrittenIsRefusedBeforeAnythingIsMade) {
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
      {.path = "/dev/null", .error = kNotARegularFile},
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

// As ">" refuses it, also where the folder would take a new file; a file the user may write in
// a folder that takes none is written in place. As another user when run as root.
TEST_F(ReplacedFileTest, WhatTheUserMayNotWriteIsRefusedAsTheShellRefusesIt) {
  struct Case {
    const char* name;
    mode_t file;  // 0: no file
    mode_t folder;
    std::string answer;
  };
  const Case cases[] = {
      {.name = "a read-only file",
       .file = 0444,
       .folder = 0755,
       .answer = "open: Permission denied"},
      {.name = "a new file in a read-only folder",
       .file = 0,
       .folder = 0555,
       .answer = "open: Permission denied"},
      {.name = "a writable file in a read-only folder",
       .file = 0644,
       .folder = 0555,
       .answer = "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(folder.c_str(), 0755);
    fs::remove(path);
    if (c.file != 0) write_file(path, "old contents", c.file);
    ASSERT_TRUE(give_to_unprivileged(folder) && (c.file == 0 || give_to_unprivileged(path)));
    chmod(folder.c_str(), c.folder);
    EXPECT_EQ(unprivileged([&] { return replace_with(path, "new"); }), c.answer);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(file_contents(path),
              c.answer == "ok"
                  ? std::optional<std::string>("new")
                  : (c.file != 0 ? std::optional<std::string>("old contents") : std::nullopt));
    EXPECT_EQ(folder_names(folder),
              c.file != 0 ? std::vector<std::string>{"shifts.ics"} : std::vector<std::string>{});
  }
}

// Written through a link as the shell's ">" writes: the file it names is replaced (made when
// it is not there yet, but only at the commit), the link stays; a link to something that is
// no regular file is refused.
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
    const auto target_before = folder_names(elsewhere);
    ReplacedFile file;
    ASSERT_TRUE(file.open(path).has_value());
    std::fputs(c.link.c_str(), file.stream());
    EXPECT_EQ(folder_names(elsewhere), target_before);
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
  EXPECT_EQ(opened.error(), kNotARegularFile);
  EXPECT_TRUE(fs::is_symlink(path));
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept by the program
// itself whether or not the system's setting is on: a link in a sticky folder that everyone
// may write is followed only when it is the user's or the folder owner's. Making a link
// another user's takes root.
TEST_F(ReplacedFileTest, ALinkAnotherUserMadeInASharedFolderIsRefusedAndItsTargetUntouched) {
  if (!running_as_root()) GTEST_SKIP() << "only root can make a link another user's";
  const std::string target = fresh_folder("replaced-file-victim") + "victim.txt";
  constexpr uid_t kFolderOwner = 4321;
  constexpr uid_t kStranger = 1234;
  struct Case {
    const char* name;
    mode_t folder_mode;
    uid_t link_owner;
    bool followed;
  };
  const Case cases[] = {
      {.name = "the user's own link", .folder_mode = 01777, .link_owner = 0, .followed = true},
      {.name = "the folder owner's link",
       .folder_mode = 01777,
       .link_owner = kFolderOwner,
       .followed = true},
      {.name = "a stranger's link",
       .folder_mode = 01777,
       .link_owner = kStranger,
       .followed = false},
      {.name = "a stranger's link, not sticky",
       .folder_mode = 0777,
       .link_owner = kStranger,
       .followed = true},
      {.name = "a stranger's link, sticky but not everyone's",
       .folder_mode = 01775,
       .link_owner = kStranger,
       .followed = true},
  };
  ASSERT_EQ(chown(folder.c_str(), kFolderOwner, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(folder.c_str(), c.folder_mode);
    write_file(target, "victim");
    fs::remove(path);
    fs::create_symlink(target, path);
    ASSERT_EQ(lchown(path.c_str(), c.link_owner, 0), 0);
    EXPECT_EQ(replace_with(path, "new"),
              c.followed ? "ok" : std::string("open: ") + message::kForeignLink);
    EXPECT_EQ(file_contents(target), c.followed ? "new" : "victim");
    EXPECT_TRUE(fs::is_symlink(path));
  }
  // Planted after the check, before the commit: refused then, nothing written.
  chmod(folder.c_str(), 01777);
  write_file(target, "victim");
  fs::remove(path);
  ReplacedFile file;
  ASSERT_TRUE(file.open(path).has_value());
  std::fputs("new", file.stream());
  fs::create_symlink(target, path);
  ASSERT_EQ(lchown(path.c_str(), kStranger, 0), 0);
  const auto committed = file.commit();
  ASSERT_FALSE(committed.has_value());
  EXPECT_EQ(committed.error().why, message::kForeignLink);
  EXPECT_FALSE(committed.error().written_in_part);
  EXPECT_EQ(file_contents(target), "victim");
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// The kernel's rule for files in shared folders (fs.protected_regular), kept by the program
// itself: in a sticky folder that everyone may write, another user's file is not written,
// lest what is written be theirs to read; nor through a link of the user's own that leads
// there. Making a file another user's takes root.
TEST_F(ReplacedFileTest, AFileAnotherUserOwnsInASharedFolderIsRefused) {
  if (!running_as_root()) GTEST_SKIP() << "only root can make a file another user's";
  const std::string shared = fresh_folder("replaced-file-shared");
  constexpr uid_t kFolderOwner = 4321;
  ASSERT_EQ(chown(shared.c_str(), kFolderOwner, 0), 0);
  chmod(shared.c_str(), 01777);
  struct Case {
    const char* name;
    uid_t owner;
    bool through_a_link;  // the user's own, in the test's private folder
    std::string answer;
  };
  const Case cases[] = {
      {.name = "the user's file", .owner = 0, .through_a_link = false, .answer = "ok"},
      {.name = "the folder owner's file",
       .owner = kFolderOwner,
       .through_a_link = false,
       .answer = "ok"},
      {.name = "a stranger's file",
       .owner = 1234,
       .through_a_link = false,
       .answer = std::string("open: ") + message::kForeignFile},
      {.name = "a stranger's file through the user's link",
       .owner = 1234,
       .through_a_link = true,
       .answer = std::string("commit: ") + message::kForeignFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = shared + "shifts.ics";
    write_file(file, "theirs", 0666);
    ASSERT_EQ(chown(file.c_str(), c.owner, 0), 0);
    fs::remove(path);
    if (c.through_a_link) fs::create_symlink(file, path);
    EXPECT_EQ(replace_with(c.through_a_link ? path : file, "new"), c.answer);
    EXPECT_EQ(file_contents(file), c.answer == "ok" ? "new" : "theirs");
    EXPECT_THAT(folder_names(shared), ElementsAre("shifts.ics"));
  }
}

// A write the system refuses only when the contents are written out, at the commit: replaced
// whole, the file stays as it was; written in place (it has other links), it says so.
TEST_F(ReplacedFileTest, ACommitThatCannotWriteSaysWhetherTheFileWasTouched) {
  const std::string other = folder + "other-name.ics";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "written in place" : "replaced whole");
    fs::remove(path);
    fs::remove(other);
    write_file(path, "old");
    if (linked) fs::create_hard_link(path, other);
    ReplacedFile file;
    ASSERT_TRUE(file.open(path).has_value());
    std::fputs(std::string(3000, 'x').c_str(), file.stream());
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit small{1000, saved.rlim_max};
    auto* const handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const auto committed = file.commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);
    ASSERT_FALSE(committed.has_value());
    EXPECT_EQ(committed.error().why, "File too large");
    EXPECT_EQ(committed.error().written_in_part, linked);
    EXPECT_EQ(file_contents(path), linked ? std::string(1000, 'x') : "old");
    const std::vector<std::string> names =
        linked ? std::vector<std::string>{"other-name.ics", "shifts.ics"}
               : std::vector<std::string>{"shifts.ics"};
    EXPECT_EQ(folder_names(folder), names);
  }
}

// A signal that ends the program before the commit finds nothing to remove and leaves the file.
TEST_F(ReplacedFileTest, ASignalBeforeTheCommitLeavesTheFileAndNothingElse) {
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

// The hidden file, while it is there, is known to the handlers. The writer is stopped as soon
// as the folder shows it, and ended while it still stands (tried again in the rare case that
// the large contents were already in place by then).
TEST_F(ReplacedFileTest, ASignalWhileTheTemporaryFileIsThereRemovesIt) {
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    write_file(path, "old");
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_interrupt_handlers();
      ReplacedFile file;
      if (!file.open(path)) _exit(2);
      const std::string megabyte(1 << 20, 'x');
      for (int i = 0; i < 64; ++i) std::fputs(megabyte.c_str(), file.stream());
      _exit(file.commit() ? 0 : 3);
    }
    pollfd ready{.fd = watch, .events = POLLIN, .revents = 0};
    ASSERT_EQ(poll(&ready, 1, 20000), 1);
    kill(child, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    const std::vector<std::string> names = folder_names(folder);
    caught = WIFSTOPPED(status) && names.size() == 2;
    if (caught) {
      EXPECT_THAT(names.front(), StartsWith(".shifts.ics."));
    }
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(watch);
    if (!caught) continue;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(file_contents(path), "old");
    EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
  }
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace korvani
