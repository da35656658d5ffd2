// The pager: which one the environment chooses, what its environment holds, and how a run of
// it ends, the ones that cannot start and the ones that quit early included.

#include "app/process/pager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvani {
namespace {

using ::testing::Contains;
using ::testing::Not;

TEST(Pager, KorvaniPagerThenPagerThenLessAndNoneForEmptyOrCat) {
  struct Case {
    std::optional<std::string> korvani_pager;
    std::optional<std::string> pager;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "less -FRX"},
      {std::nullopt, "most", "most"},
      {"less -S", "most", "less -S"},
      {"", "most", std::nullopt},  // set but empty: the user's word for none
      {"cat", "most", std::nullopt},
      {std::nullopt, "cat", std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_pager(c.korvani_pager, c.pager), c.chosen)
        << c.korvani_pager.value_or("(unset)") << " " << c.pager.value_or("(unset)");
  }
}

TEST(Pager, ItsEnvironmentHoldsNoSecretAndLessDefaultsUnlessSet) {
  const std::vector<std::string> given = {"PATH=/bin", "KORVANI_PASSWORD=pw",
                                          "KORVANI_PASSWORD_COMMAND=pass show k",
                                          "KORVANI_EMAIL=ann@example.test", "KORVANI_PASSWORDS=x"};
  const auto env = pager_environment(given);
  EXPECT_THAT(env, Not(Contains("KORVANI_PASSWORD=pw")));
  EXPECT_THAT(env, Not(Contains("KORVANI_PASSWORD_COMMAND=pass show k")));
  for (const char* kept : {"PATH=/bin", "KORVANI_EMAIL=ann@example.test", "KORVANI_PASSWORDS=x",
                           "LESS=FRX", "LV=-c"}) {
    EXPECT_THAT(env, Contains(kept));
  }
  const auto own = pager_environment(std::vector<std::string>{"LESS=-S", "LV="});
  EXPECT_EQ(own, (std::vector<std::string>{"LESS=-S", "LV="}));
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A pager that reads it all, one that quits after a byte of a text far larger than a pipe
// holds, one that fails, and shells that find no program.
TEST(Pager, ARunEndsShownOrNotStartedForAMissingProgram) {
  const auto folder =
      std::filesystem::path(::testing::TempDir()) / ("korvani_pager_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string kept = (folder / "kept").string();
  const std::string big(4 << 20, 'x');
  struct Case {
    std::string command;
    std::string_view text;
    PagerEnd end;
  };
  const Case cases[] = {
      {"cat > '" + kept + "'", "line one\nline two\n", PagerEnd::shown},
      {"head -c 1 > /dev/null", big, PagerEnd::shown},
      {"exit 3", "text\n", PagerEnd::shown},
      {"/nonexistent/pager", "text\n", PagerEnd::not_started},
      {"no-such-pager-program-here", big, PagerEnd::not_started},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_pager(c.command, c.text, {"PATH=/usr/bin:/bin"}), c.end) << c.command;
  }
  EXPECT_EQ(file_text(kept), "line one\nline two\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvani
