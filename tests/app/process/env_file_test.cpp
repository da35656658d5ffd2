/*
 * Checks the path from an env file to the credentials and the notes about it. The parser gives
 * pairs and the numbers of the lines it could not read; from these come the e-mail, the password
 * and the ignored keys, which the notes then put into words. Some tests begin with a string,
 * others with a file on disk, where the file's kind, size and permissions matter too. Nothing read
 * may enter the process environment, and no message may show the password.
 */
#include "app/process/env_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/messages.h"

namespace korvani {
namespace {

using namespace test::message;
using ::testing::HasSubstr;
using ::testing::Not;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(EnvFile, ParsesTheUsualShapesAndNumbersTheRest) {
  const std::string text =
      "# comment\n"
      "\n"
      "KORVANI_EMAIL=ann@example.test\n"
      "export KORVANI_PASSWORD = \"p#ss word\"  # trailing comment\n"
      "SINGLE='it''s'\n"
      "QUOTED='a \"b\" c'\n"
      "UNQUOTED=value # note\n"
      "EMPTY=\n"
      "CRLF=x\r\n"
      "no equals sign\n"
      "1BAD=x\n"
      "BAD KEY=x\n"
      "OPEN=\"never closed\n"
      "=nokey";
  const Pairs expected = {{"KORVANI_EMAIL", "ann@example.test"},
                          {"KORVANI_PASSWORD", "p#ss word"},
                          {"QUOTED", "a \"b\" c"},
                          {"UNQUOTED", "value"},
                          {"EMPTY", ""},
                          {"CRLF", "x"}};
  const EnvAssignments parsed = parse_env_file(text);
  EXPECT_EQ(parsed.pairs, expected);
  EXPECT_EQ(parsed.unread_lines, (std::vector<std::size_t>{5, 10, 11, 12, 13, 14}));
}

TEST(EnvFile, ReadsEachLineAsTheShellWouldOrNamesIt) {
  struct Case {
    std::string text;
    // The defaults let a case name only what it expects; a field left out must come back empty.
    Pairs pairs = {};
    std::vector<std::size_t> unread = {};
  };
  const Case cases[] = {
      {.text = "\xEF\xBB\xBFKORVANI_EMAIL=a@b.test\n", .pairs = {{"KORVANI_EMAIL", "a@b.test"}}},
      {.text = "A=1\n\xEF\xBB\xBF"
               "B=2\n",
       .pairs = {{"A", "1"}},
       .unread = {2}},  // mark mid-file
      {.text = "export\tA=1\nexport  B=2\nexport=3\n",
       .pairs = {{"A", "1"}, {"B", "2"}, {"export", "3"}}},
      {.text = "exportA=1\nexport\n", .pairs = {{"exportA", "1"}}, .unread = {2}},
      {.text = R"(A="a\"b")", .pairs = {{"A", "a\"b"}}},
      {.text = R"(A="a\\" # c)", .pairs = {{"A", "a\\"}}},
      {.text = R"(A="\$x\`y\n\'")", .pairs = {{"A", "$x`y\\n\\'"}}},  // others stay as they are
      {.text = R"(A='a\"b')", .pairs = {{"A", "a\\\"b"}}},            // single quotes take it all
      {.text = R"(A="a\")", .unread = {1}},                           // the closing quote escaped
      {.text = "A=\"x\" y\nB='x'y\n", .unread = {1, 2}},              // text after a closing quote
      {.text = "A=x\t# c\nB=x#y\nC=#z\n", .pairs = {{"A", "x"}, {"B", "x#y"}, {"C", "#z"}}},
      {.text = "# only\n\n  \t\n  # indented\r\n", .pairs = {}},
      {.text = "A=1\r\nno equals\r\nB=2\r\n", .pairs = {{"A", "1"}, {"B", "2"}}, .unread = {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const EnvAssignments parsed = parse_env_file(c.text);
    EXPECT_EQ(parsed.pairs, c.pairs);
    EXPECT_EQ(parsed.unread_lines, c.unread);
  }
}

TEST(EnvFile, NamesTheLinesItCouldNotReadByNumberOnly) {
  struct Case {
    std::string text;
    std::string note;
  };
  // Up to five line numbers are written out and the rest are counted: seven unread lines give 1 to
  // 5 and "2 more". The last two words are joined by "and", and a single line is "line", not
  // "lines".
  const Case cases[] = {
      {.text = "KORVANI_EMAIL=a\nKORVANI_PASSWORD=\"s3cret\" x\n", .note = unread_in_env("line 2")},
      {.text = "x\nKORVANI_EMAIL=a\nx\n", .note = unread_in_env("lines 1 and 3")},
      {.text = "x\nx\nKORVANI_EMAIL=a\nx\n", .note = unread_in_env("lines 1, 2 and 4")},
      {.text = "KORVANI_EMAIL=a\nno line end", .note = unread_in_env("line 2")},
      {.text = "x\nx\nx\nx\nx\nx\nx\n", .note = unread_in_env("lines 1, 2, 3, 4, 5 and 2 more")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto notes = env_file_notes(env_file_from_text(c.text));
    // However many lines are unread, they share one note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front(), c.note);
    // The first case has a password on its unread line; the note must give the line's number and
    // none of its text.
    EXPECT_EQ(notes.front().find("s3cret"), std::string::npos);
  }
  // A key the file may not set is named apart from the lines it could not read.
  EXPECT_EQ(env_file_notes(env_file_from_text("OTHER=1\nbad\n")),
            (std::vector<std::string>{ignored_in_env("OTHER"), unread_in_env("line 2")}));
}

TEST(EnvFile, SuppliesTheCredentialsOnlyAndNamesTheOtherKeys) {
  // OPENSSL_CONF comes twice but is named once, and the ignored keys keep the order in which they
  // first appear. KORVANI_PASSWORD also comes twice, and there the later value replaces the first,
  // with its quotes taken off.
  const EnvFile file = env_file_from_text(
      "OPENSSL_CONF=/tmp/evil.cnf\n"
      "KORVANI_EMAIL=ann@example.test\n"
      "SSLKEYLOGFILE=keys.log\n"
      "KORVANI_PASSWORD=first\n"
      "KORVANI_PASSWORD='p w'\n"
      "OPENSSL_CONF=again\n"
      "KORVANI_BASE_URL=https://elsewhere.example\n");
  EXPECT_EQ(file.email, "ann@example.test");
  EXPECT_EQ(file.password, "p w");
  EXPECT_EQ(file.ignored,
            (std::vector<std::string>{"OPENSSL_CONF", "SSLKEYLOGFILE", "KORVANI_BASE_URL"}));
  EXPECT_EQ(
      env_file_notes(file),
      (std::vector<std::string>{ignored_in_env("OPENSSL_CONF, SSLKEYLOGFILE, KORVANI_BASE_URL")}));
  // An empty value counts as not given.
  EXPECT_EQ(env_file_from_text("KORVANI_EMAIL=\nKORVANI_PASSWORD=''\n").email, std::nullopt);
  // A file that holds nothing but a known key leaves nothing to tell.
  EXPECT_TRUE(env_file_notes(env_file_from_text("KORVANI_EMAIL=a\n")).empty());
}

TEST(EnvFile, NothingOfItEntersTheEnvironment) {
  const std::string path = ::testing::TempDir() + "korvani_env_file_test.env";
  std::ofstream(path) << "KORVANI_T_NEW=from-file\nKORVANI_EMAIL=file@example.test\n";
  // Both variables are removed first, so a value inherited from the shell that started the tests
  // can't be taken for one from the file.
  unsetenv("KORVANI_T_NEW");
  unsetenv("KORVANI_EMAIL");
  const EnvFile file = read_env_file(path.c_str());
  EXPECT_EQ(file.email, "file@example.test");
  EXPECT_EQ(std::getenv("KORVANI_T_NEW"), nullptr);
  EXPECT_EQ(std::getenv("KORVANI_EMAIL"), nullptr);
}

// A password others may read is named with what to run; an e-mail alone is no secret.
TEST(EnvFile, APasswordOthersMayReadIsNamed) {
  const std::string path = ::testing::TempDir() + "korvani_env_exposed.env";
  struct Case {
    std::string text;
    mode_t mode;
    bool named;
  };
  // Reading by the group alone, 0640, is enough to be named. In each mode the owner can still
  // write, which the next round needs to fill the same file again.
  for (const Case& c : {Case{"KORVANI_PASSWORD=hunter2\n", 0644, true},
                        Case{"KORVANI_PASSWORD=hunter2\n", 0640, true},
                        Case{"KORVANI_PASSWORD=hunter2\n", 0600, false},
                        Case{"KORVANI_EMAIL=a@example.test\n", 0644, false}}) {
    std::ofstream(path, std::ios::trunc) << c.text;
    // The mode is set after writing because truncating an existing file keeps its old mode, and a
    // new file's mode depends on the umask.
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const auto line = env_file_exposure(read_env_file(path.c_str()));
    EXPECT_EQ(line.has_value(), c.named) << c.text << std::oct << c.mode;
    if (line) {
      EXPECT_EQ(*line, "korvani: " + path + " holds the password and others may read it; run: " +
                           "chmod 600 " + path);
      // The line names the file and the command to run, never the password itself.
      EXPECT_THAT(*line, Not(HasSubstr("hunter2")));
    }
  }
}

TEST(EnvFile, OnlyASmallRegularFileIsRead) {
  const std::string dir = ::testing::TempDir() + "korvani_env_kinds/";
  // A directory left by an earlier run would make mkfifo and the symlink calls fail, since their
  // names would already exist.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes it: reading would hang
  // The link leads to a device that never ends, so the kind that counts is that of the link's
  // target.
  std::filesystem::create_symlink("/dev/zero", dir + "zero");
  std::filesystem::create_directory(dir + "folder");
  std::ofstream(dir + "big") << std::string(kMaxEnvFileBytes, '#') << "\nKORVANI_EMAIL=a\n";
  // `KORVANI_EMAIL=a` and its line end are 16 bytes, so the file is exactly kMaxEnvFileBytes long
  // and must still be read. The file above has that many `#` before its e-mail line and so is 17
  // bytes too long.
  std::ofstream(dir + "limit") << "KORVANI_EMAIL=a\n" << std::string(kMaxEnvFileBytes - 16, '#');
  std::filesystem::create_symlink(dir + "limit", dir + "link");
  struct Case {
    std::string name;
    std::string skipped;
    bool email;
  };
  // Something that exists but is not read gets a note saying why. A missing file gets none, as
  // having no env file is an ordinary case.
  const Case cases[] = {
      {.name = "fifo", .skipped = kSkippedEnv + std::string(kNotARegularFile), .email = false},
      {.name = "zero", .skipped = kSkippedEnv + std::string(kNotARegularFile), .email = false},
      {.name = "folder", .skipped = kSkippedEnv + std::string(kNotARegularFile), .email = false},
      {.name = "big", .skipped = kSkippedEnv + std::string("larger than 64 KiB"), .email = false},
      {.name = "limit", .skipped = "", .email = true},
      {.name = "link", .skipped = "", .email = true},  // a link to a regular file is followed
      {.name = "missing", .skipped = "", .email = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EnvFile file = read_env_file((dir + c.name).c_str());
    const auto notes = env_file_notes(file);
    EXPECT_EQ(notes.empty() ? "" : notes.front(), c.skipped);
    EXPECT_EQ(file.email.has_value(), c.email);
  }
}

}  // namespace
}  // namespace korvani
