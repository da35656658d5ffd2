// The rules for links and files in shared folders, as the kernel's fs.protected_symlinks and
// fs.protected_regular state them.

#include "app/process/file_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvani {
namespace {

// Checks, from tables of cases, the rule for using a link or file found in a shared folder and the
// splitting of a path into folder and name. No file is made: this helper builds the stat records
// in memory, so a stranger's entry needs no root. Fields other than mode and owner stay zero.
struct stat entry(mode_t type_and_mode, uid_t owner) {
  struct stat info {};
  info.st_mode = type_and_mode;
  info.st_uid = owner;
  return info;
}

TEST(MayUseInSharedFolder, OnlyALinkOrFileOfTheUserOrTheFolderOwnerInAStickyOneForAll) {
  constexpr uid_t kUser = 1000;
  constexpr uid_t kFolderOwner = 0;
  constexpr uid_t kStranger = 1001;
  struct Case {
    const char* name;
    mode_t type;
    uid_t owner;
    mode_t folder_mode;
    bool used;
  };
  // A refusal takes a stranger's link or regular file and a folder mode with both 01000 (sticky)
  // and 0002 (others may write). 01777 has both; 01775 lacks 0002 and 0777 lacks 01000, so those
  // are allowed. 01002 shows that group write plays no part.
  const Case cases[] = {
      {"a stranger's link in /tmp", S_IFLNK, kStranger, 01777, false},
      {"the user's link in /tmp", S_IFLNK, kUser, 01777, true},
      {"the folder owner's link in /tmp", S_IFLNK, kFolderOwner, 01777, true},
      {"a stranger's link, sticky, others may not write", S_IFLNK, kStranger, 01775, true},
      {"a stranger's link, everyone may write, not sticky", S_IFLNK, kStranger, 0777, true},
      {"a stranger's link, sticky, only others may write", S_IFLNK, kStranger, 01002, false},
      {"a stranger's file in /tmp", S_IFREG, kStranger, 01777, false},
      {"the user's file in /tmp", S_IFREG, kUser, 01777, true},
      {"the folder owner's file in /tmp", S_IFREG, kFolderOwner, 01777, true},
      {"a stranger's file, everyone may write, not sticky", S_IFREG, kStranger, 0777, true},
      {"a stranger's pipe in /tmp: no file to write", S_IFIFO, kStranger, 01777, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(may_use_in_shared_folder(entry(c.type | 0777, c.owner),
                                       entry(S_IFDIR | c.folder_mode, kFolderOwner), kUser),
              c.used);
  }
}

TEST(SplitPath, TheFolderAndTheNameInIt) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // A bare name gets ".", a file in the root keeps "/" rather than an empty folder, and a trailing
  // slash gives an empty name.
  const Case cases[] = {{"shifts.ics", ".", "shifts.ics"},
                        {"/shifts.ics", "/", "shifts.ics"},
                        {"a/b/shifts.ics", "a/b", "shifts.ics"},
                        {"a/", "a", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto [folder, name] = split_path(c.path);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace korvani
