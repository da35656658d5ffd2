#pragma once
// Reading a command's options ("--opt value", "--opt=value", "-o value", "-ovalue") and its
// operand as the command table declares them, before their values mean anything, and the
// wording of what is wrong with them. Pure.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_table.h"
#include "util/result.h"

namespace korvani {

// A command's options as given: each value by its long name, the flags, and the operand.
struct RawOptions {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> flags;
  std::optional<std::string> operand;  // one of the command's operand words, in lower case

  const std::string* value(std::string_view name) const;
  bool flag(std::string_view name) const;
};

// `args` read against the options `command` takes, or a one-line message: an unexpected
// argument, an unknown option (named without any value typed with it, which might be a
// secret), a value missing or given to a flag, an option given twice, an operand missing or
// not one of its words.
Result<RawOptions> read_options(std::span<const std::string_view> args, Command command);

// The long names of the options `command` takes, in the table's order.
std::vector<std::string_view> option_names(Command command);

// The names of `words` that `command` takes.
std::vector<std::string_view> word_names(std::span<const Word> words, Command command);

// An option as a message names it: a long one without "=value", a short one without what
// follows its letter.
std::string option_name(std::string_view arg);

// ". Did you mean {before}{the known word closest to `word`}{after}?", or "" when none is close.
std::string did_you_mean(std::string_view word, const std::vector<std::string_view>& known,
                         std::string_view before = "", std::string_view after = "");

// "Unknown {what}: {word}", and the word meant.
std::string unknown(std::string_view what, std::string_view word,
                    const std::vector<std::string_view>& known);

// "Unknown {what} "{value}" (use a, b or c)." and the value meant.
std::string unknown_value(std::string_view what, std::string_view value,
                          const std::vector<std::string_view>& known);

// What is wrong with an argument that is no known option: "-Vx" is -V given a value.
std::string not_an_option(std::string_view arg, const std::vector<std::string_view>& known);

// Whether `arg` is "--help"/"-h", or "--version"/"-V".
bool is_help(std::string_view arg);
bool is_version(std::string_view arg);

}  // namespace korvani
