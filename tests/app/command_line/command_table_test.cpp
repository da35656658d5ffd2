// The command table against what reads it: each command parses and has its help, each word an
// option takes is read, the manual page names every command, option and word, and the
// completion scripts are sound in their shells.

#include "app/command_line/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line/command_line.h"
#include "app/command_line/help_text.h"
#include "app/commands/completion_command.h"
#include "support/matchers.h"
#include "support/run_program.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace test;

// What a command needs on its line besides the option at hand, unless that option is one of
// the same group.
const std::map<Command, std::vector<std::string_view>> kRequired = {
    {Command::completion, {"bash"}},
};

// A value for options of text that go alone (--from and --to go together); a command's own
// module tests its own.
const std::map<std::string_view, std::string> kTexts = {
    {"--month", "2024-02"}, {"--year", "2024"}, {"--expect", "40"}};

std::vector<std::string_view> line_of(const CommandSpec& command, const OptionSpec* option) {
  // The menu has no name: its options come first.
  std::vector<std::string_view> args;
  if (!command.name.empty()) args.push_back(command.name);
  const auto required = kRequired.find(command.id);
  if (required != kRequired.end() && (option == nullptr || option->group.empty())) {
    args.insert(args.end(), required->second.begin(), required->second.end());
  }
  return args;
}

TEST(CommandTable, EachCommandParsesAndHasItsOwnHelp) {
  for (const CommandSpec& command : command_table()) {
    if (command.name.empty() || command.id == Command::help) continue;
    SCOPED_TRACE(command.name);
    const auto parsed = parse_command_line(line_of(command, nullptr));
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->command, command.id);
    EXPECT_EQ(parsed->ask, Ask::run);
    EXPECT_TRUE(parsed->run);
    for (const auto& asked : {std::vector<std::string_view>{command.name, "--help"},
                              std::vector<std::string_view>{"help", command.name}}) {
      const auto help = parse_command_line(asked);
      ASSERT_TRUE(help.has_value()) << help.error();
      EXPECT_EQ(help->command, command.id);
      EXPECT_EQ(help->ask, Ask::help);
    }
    EXPECT_THAT(help_page(command.id),
                StartsWith("Usage: korvani " + std::string(command.usage) + "\n"));
    // The short help names it, with its summary on the same line.
    std::string summary(command.summary);
    std::replace(summary.begin(), summary.end(), '\n', ' ');
    EXPECT_THAT(help_page(Command::menu), MatchesRegex("(.|\n)*\n  " + std::string(command.name) +
                                                       " +" + summary + "\n(.|\n)*"));
    const std::string hint = test::plain(usage_error_lines("x", command.id)).back();
    EXPECT_EQ(hint, "Try 'korvani " + std::string(command.name) + " --help'.");
  }
}

// Every option a command takes, in its long and short form, and every word it takes.
TEST(CommandTable, EachOptionAndEachWordIsReadByTheCommandsThatTakeIt) {
  for (const CommandSpec& command : command_table()) {
    for (const OptionSpec& option : option_table()) {
      if (!takes(option.takers, command.id)) continue;
      std::vector<std::string> values;
      for (const Word& word : option.words) {
        if (takes(word.takers, command.id)) values.emplace_back(word.name);
      }
      if (option.kind == ValueKind::file) values.push_back("out.txt");
      if (const auto text = kTexts.find(option.name); text != kTexts.end()) {
        values.push_back(text->second);
      } else if (option.kind == ValueKind::text) {
        continue;
      }
      if (option.kind == ValueKind::none) values.push_back("");
      for (const std::string& value : values) {
        for (const std::string& form :
             {std::string(option.name), option.short_name ? std::string("-") + option.short_name
                                                          : std::string(option.name)}) {
          std::vector<std::string_view> args = line_of(command, &option);
          args.push_back(form);
          if (!value.empty()) args.push_back(value);
          SCOPED_TRACE(::testing::PrintToString(args));
          const auto parsed = parse_command_line(args);
          EXPECT_TRUE(parsed.has_value()) << parsed.error();
        }
      }
    }
  }
}

// Each word a command takes has a line of its own for that command: none repeats the option's
// line, its own name or another word's line, and no word has two lines for one command.
TEST(CommandTable, EachWordHasItsOwnLineForEachCommand) {
  for (const CommandSpec& command : command_table()) {
    for (const OptionSpec& option : option_table()) {
      if (!takes(option.takers, command.id)) continue;
      std::set<std::string_view> names;
      std::set<std::string_view> lines;
      for (const Word& word : option.words) {
        if (!takes(word.takers, command.id)) continue;
        SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name) + " " +
                     std::string(word.name));
        EXPECT_TRUE(names.insert(word.name).second);
        EXPECT_TRUE(lines.insert(word.summary).second);
        EXPECT_NE(word.summary, option.summary);
        EXPECT_NE(word.summary, word.name);
      }
    }
  }
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    out.insert((*it)[1]);
  }
  return out;
}

TEST(CommandTable, TheManualPageNamesEveryCommandOptionAndWordAndNoOther) {
  const std::string page = file_text(KORVANI_SOURCE_DIR "/docs/korvani.1.scd");
  const std::string synopsis = page.substr(0, page.find("# DESCRIPTION"));
  ASSERT_THAT(synopsis, HasSubstr("# SYNOPSIS"));
  std::set<std::string> commands;
  std::set<std::string> options = {"--help", "--version"};
  for (const CommandSpec& command : command_table()) {
    if (!command.name.empty()) commands.insert(std::string(command.name));
  }
  EXPECT_EQ(matches(synopsis, std::regex(R"(\n\*korvani ([a-z]+)\*)")), commands);
  for (const OptionSpec& option : option_table()) {
    options.insert(std::string(option.name));
    if (option.short_name) {
      EXPECT_THAT(page, HasSubstr(std::string("*-") + option.short_name + "*"));
    }
    for (const Word& word : option.words) {
      EXPECT_THAT(page, HasSubstr("_" + std::string(word.name) + "_")) << option.name;
    }
  }
  for (const CommandSpec& command : command_table()) {
    for (const Word& word : command.operands) {
      EXPECT_THAT(page, HasSubstr("*" + std::string(word.name) + "*")) << command.name;
    }
  }
  EXPECT_EQ(matches(page, std::regex(R"(\*(--[a-z][a-z-]*)\*)")), options);
}

// Each shell reads its script without running it; bash completes from it.
TEST(CompletionScripts, EachShellReadsItsScriptAndBashCompletesFromIt) {
  struct Case {
    const char* shell;
    std::vector<std::string> check;  // the command that reads the script on standard input
  };
  const Case cases[] = {
      {"bash", {"/bin/bash", "-n"}},
      {"zsh", {"/usr/bin/zsh", "-n"}},
      {"fish", {"/usr/bin/fish", "--no-config", "--no-execute"}},
  };
  const std::map<std::string, std::string> env = {{"PATH", "/usr/bin:/bin"}, {"HOME", "/tmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shell);
    const ProgramResult read =
        run_program({.args = c.check, .env = env, .input = completion_script(c.shell)});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, "");
  }
  const std::string script = completion_script("bash");
  const auto complete = [&](const std::string& words) {
    const std::string program =
        script + "COMP_WORDS=(" + words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_korvani; [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' \"${COMPREPLY[@]}\" |"
        " sort | tr '\\n' ' '";
    return run_program({.args = {"/bin/bash", "--norc", "--noprofile", "-c", program}, .env = env})
        .out;
  };
  EXPECT_EQ(complete("korvani comp"), "completion ");
  EXPECT_EQ(complete("korvani completion z"), "zsh ");
  EXPECT_EQ(complete("korvani shifts --format i"), "ics ");
  EXPECT_EQ(complete("korvani report --format i"), "");
  EXPECT_EQ(complete("korvani report --by = m"), "month ");
}

}  // namespace
}  // namespace korvani
