#pragma once
// Every command and option of the command line, declared once: the parser, its messages, the
// help and the shell completions are all read from this table.

#include <functional>
#include <span>
#include <string_view>

#include "app/exit_status.h"
#include "app/process/process_setup.h"
#include "util/result.h"

namespace korvani {

struct RawOptions;

enum class Command { menu, report, shifts, profile, help, completion, config };

// A set of commands, one bit each.
using Commands = unsigned;
constexpr Commands just(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr Commands kEveryCommand = ~0u;

// What an option's value is: none (a flag), one of its words, a file's name, a text such as
// a date, whose form `OptionSpec::value_name` gives, or one of the names a command of this
// program lists (`OptionSpec::listed_by`), such as the accounts.
enum class ValueKind { none, word, file, text, listed };

// One word an option or an operand takes, and a line on what it means.
struct Word {
  std::string_view name;
  std::string_view summary;
  Commands takers = kEveryCommand;  // the commands that take it
};

struct OptionSpec {
  std::string_view name;  // "--period"
  char short_name = 0;    // 'p' for "-p value" and "-pvalue"
  ValueKind kind = ValueKind::none;
  std::string_view summary = {};     // one line, for the completions
  std::string_view value_name = {};  // "period" (in "Unknown period"), "YYYY-MM or MM", "FILE"
  std::span<const Word> words = {};  // for ValueKind::word
  Commands takers = 0;               // the commands that take the option
  // Options of one group exclude each other, but for a partner ("--from" goes with "--to").
  std::string_view group = {};
  std::string_view partner = {};
  std::string_view listed_by = {};  // for ValueKind::listed: "config --accounts"
};

// A run of a command, its options read and ready.
using CommandRun = std::function<ExitStatus(const StandardStreams&)>;

struct CommandSpec {
  Command id;
  std::string_view name;          // the word after korvani; "" for the menu, the program alone
  std::string_view usage = {};    // after "korvani ": "report [PERIOD] [OPTIONS]"
  std::string_view summary = {};  // broken where the help's usage block breaks it
  std::string_view noun = {};     // "the report", in "--by is an option of the report"
  std::string_view operand = {};  // the noun of its one operand ("shell"), "" for none
  std::span<const Word> operands = {};              // the words the operand takes
  std::span<const std::string_view> sections = {};  // its part of the help
  std::span<const std::string_view> page_end = {};  // the shared sections its own page ends with
  // Its options, read and checked, as a run; none for the help, which the parser answers.
  Result<CommandRun> (*parse)(const RawOptions&) = nullptr;
};

// The commands in the order the help lists them, the menu first.
std::span<const CommandSpec> command_table();

// The options in the order messages and the help list them.
std::span<const OptionSpec> option_table();

// The sections the program's short help ends with: the options most used and two examples.
std::span<const std::string_view> program_page_end();

// The command `id`, and the one named `name` ("report"), if any; the menu has no name.
const CommandSpec& command_spec(Command id);
const CommandSpec* command_named(std::string_view name);

// The option named `name` ("--period") or the short one `arg` starts ("-p", "-pvalue").
const OptionSpec* option_named(std::string_view name);
const OptionSpec* option_with_short(std::string_view arg);

// Whether `takers` include `command`.
constexpr bool takes(Commands takers, Command command) { return (takers & just(command)) != 0; }

}  // namespace korvani
