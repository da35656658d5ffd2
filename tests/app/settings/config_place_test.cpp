/*
 * Checks where the settings file is looked for and when its text may be read. config_path and
 * trust_fault get plain values, so the rules on folders, owners and mode bits are tested without
 * touching the disk. read_trusted_config then runs on real files in scratch folders, where three
 * outcomes are told apart: the text, no file, or a message. The longer of those tests changes one
 * mode at a time and puts it back before the next step, so the order of its steps matters.
 */
#include "app/settings/config_place.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/other_user.h"
#include "support/scratch_folder.h"

namespace korvani {
namespace {

using ::testing::StartsWith;

TEST(ConfigPlace, XdgConfigHomeThenHomeAbsoluteOnly) {
  using Path = std::optional<std::filesystem::path>;
  // Under the first folder the path goes straight to korvani/; under the home folder .config comes
  // in between.
  EXPECT_EQ(config_path("/x", "/home/u"), Path("/x/korvani/config.toml"));
  EXPECT_EQ(config_path(std::nullopt, "/home/u"), Path("/home/u/.config/korvani/config.toml"));
  // A relative folder would read another file in each folder a job starts in.
  EXPECT_EQ(config_path("rel", "/home/u"), Path("/home/u/.config/korvani/config.toml"));
  // With no absolute folder left there is no path at all, rather than one relative to the working
  // folder.
  EXPECT_EQ(config_path(std::nullopt, "rel"), std::nullopt);
  EXPECT_EQ(config_path(std::nullopt, std::nullopt), std::nullopt);
}

TEST(ConfigPlace, TrustsWhatOnlyItsOwnerMayChange) {
  const uid_t me = 1000;
  EXPECT_EQ(trust_fault("/f", me, 0600, me), std::nullopt);
  // Others may read the file; only the write bits for group (020) and others (002) count against
  // it.
  EXPECT_EQ(trust_fault("/f", me, 0644, me), std::nullopt);
  EXPECT_EQ(trust_fault("/f", 0, 0755, me), std::nullopt);  // root's own, as ssh takes it
  // 0620 is 0600 plus the group's write bit; 0602 below has the one for others instead.
  EXPECT_EQ(trust_fault("/f", me, 0620, me),
            "korvani: /f can be changed by other users, so it is not read; run: chmod go-w /f");
  EXPECT_THAT(*trust_fault("/f", me, 0602, me), StartsWith("korvani: /f can be changed"));
  // The mode 0600 is fine here, so the owner alone causes the refusal.
  EXPECT_EQ(trust_fault("/f", 1001, 0600, me),
            "korvani: /f belongs to another user, so it is not read; it must be your own");
}

// Real files: the file's own mode, then its folder's, after a link to another folder.
TEST(ConfigPlace, ReadsATrustedFileAndRefusesOthersByWhatIsWrong) {
  const std::string root = test::fresh_folder("config-place");
  const std::string folder = root + "real/";
  std::filesystem::create_directories(folder);
  // Modes are set outright because the umask would otherwise decide them, and a group-writable
  // folder would spoil the first read.
  chmod(root.c_str(), 0700);
  chmod(folder.c_str(), 0700);
  const std::string file = folder + "config.toml";
  std::ofstream(file) << "email = \"a@example.test\"\n";
  chmod(file.c_str(), 0600);
  const std::string link = root + "config.toml";
  std::filesystem::create_symlink(file, link);

  // The result holds an optional text. An error would turn into nullopt here and fail the
  // comparison, so only the text itself passes.
  EXPECT_EQ(read_trusted_config(link).value_or(std::nullopt), "email = \"a@example.test\"\n");
  // A missing file is a success without text: an error would give "?" instead of nullopt.
  EXPECT_EQ(read_trusted_config(root + "missing.toml").value_or("?"), std::nullopt);

  chmod(file.c_str(), 0660);
  // The message names the path as it was asked for, the link, although the mode is that of the
  // file behind it; chmod follows the link too.
  EXPECT_EQ(read_trusted_config(link).error(), "korvani: " + link +
                                                   " can be changed by other users, so it is not "
                                                   "read; run: chmod go-w " +
                                                   link);
  // The file is put right first, so that its folder is the only thing wrong.
  chmod(file.c_str(), 0600);
  chmod(folder.c_str(), 0777);
  // The folder is named by its resolved path, without the slash at the end of folder.
  const std::string real = std::filesystem::canonical(folder).string();
  EXPECT_EQ(read_trusted_config(link).error(),
            "korvani: " + real +
                " can be changed by other users, so it is not read; run: chmod "
                "go-w " +
                real);
  chmod(folder.c_str(), 0700);
  // The link's own folder: whoever may write there may put another link in its place.
  chmod(root.c_str(), 0777);
  // The link's folder is named as given, only without its last slash.
  const std::string named = root.substr(0, root.size() - 1);
  EXPECT_EQ(read_trusted_config(link).error(),
            "korvani: " + named +
                " can be changed by other users, so it is not read; run: chmod "
                "go-w " +
                named);
  chmod(root.c_str(), 0700);
  // A folder in its place, or a FIFO, is no settings file, and is not waited on.
  const std::string fifo = root + "fifo.toml";
  // Opening a FIFO to read normally waits for a writer, so a plain open would hang the test. The
  // assertion matters too: without the FIFO the path would just be missing, which is no error.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THAT(read_trusted_config(fifo).error(), StartsWith("korvani: cannot read " + fifo));
  EXPECT_THAT(read_trusted_config(folder).error(), StartsWith("korvani: cannot read " + folder));
}

TEST(ConfigPlace, AFileOfAnotherUserIsNotRead) {
  if (!test::running_as_root()) GTEST_SKIP() << "only root can give a file to another user";
  const std::string root = test::fresh_folder("config-owner");
  const std::string file = root + "config.toml";
  std::ofstream(file) << "\n";
  // Both modes are tight, so that the owner is the only reason left to refuse.
  chmod(root.c_str(), 0700);
  chmod(file.c_str(), 0600);
  // Had the owner not changed, the read would succeed and there would be no error to look at
  // below.
  ASSERT_EQ(chown(file.c_str(), test::kOtherUser, test::kOtherGroup), 0);
  EXPECT_EQ(
      read_trusted_config(file).error(),
      "korvani: " + file + " belongs to another user, so it is not read; it must be your own");
}

}  // namespace
}  // namespace korvani
