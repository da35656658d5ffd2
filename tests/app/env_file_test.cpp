/*
 * Checks how the text of an env file becomes key and value pairs, and how loading such a file
 * fills the process environment. The parser is tried on a string alone, while loading goes through
 * a file in the temporary directory and must leave a variable that is already set as it was.
 */
#include "app/env_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace korvani {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(EnvFile, ParsesTheUsualShapesAndSkipsTheRest) {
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
  // SINGLE is missing because text follows its first closing quote; the lines after CRLF lack an
  // equals sign, a usable key or a closing quote.
  const Pairs expected = {{"KORVANI_EMAIL", "ann@example.test"},
                          {"KORVANI_PASSWORD", "p#ss word"},
                          {"QUOTED", "a \"b\" c"},
                          {"UNQUOTED", "value"},
                          {"EMPTY", ""},
                          {"CRLF", "x"}};
  EXPECT_EQ(parse_env_file(text), expected);
}

TEST(EnvFile, LoadKeepsVariablesAlreadySet) {
  const std::string path = ::testing::TempDir() + "korvani_env_file_test.env";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(path) << "KORVANI_T_SET=from-file\nKORVANI_T_NEW=from-file\n";
  setenv("KORVANI_T_SET", "from-env", 1);
  unsetenv("KORVANI_T_NEW");
  load_env_file(path.c_str());
  EXPECT_STREQ(std::getenv("KORVANI_T_SET"), "from-env");
  EXPECT_STREQ(std::getenv("KORVANI_T_NEW"), "from-file");
  load_env_file("/nonexistent/korvani.env");  // a missing file is fine
}

}  // namespace
}  // namespace korvani
