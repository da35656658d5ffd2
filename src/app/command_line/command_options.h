#pragma once
// Reading a command's options ("--opt value", "--opt=value", "-o value", "-ovalue") before
// their values mean anything, and the wording of what is wrong with them. Pure.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace korvani {

struct CommandOption {
  std::string_view name;
  bool takes_value = true;
  char short_name = 0;  // "-p value" or "-pvalue" for "--period value"
};

// A command's options as given: each value by its long name, and the one flag.
struct RawOptions {
  std::map<std::string, std::string, std::less<>> values;
  bool password_stdin = false;

  const std::string* value(std::string_view name) const;
};

// `args` read against `options`, or a one-line message: an unexpected argument, an unknown
// option (named without any value typed with it, which might be a secret), a value missing or
// given to a flag, an option given twice.
Result<RawOptions> read_options(std::span<const std::string_view> args,
                                std::span<const CommandOption> options);

// The option named `name` ("--period"), or of a short one ("-p", "-pvalue"), or none.
const CommandOption* long_option(std::span<const CommandOption> options, std::string_view name);
const CommandOption* short_option(std::span<const CommandOption> options, std::string_view arg);

// The long names of `options`.
std::vector<std::string_view> option_names(std::span<const CommandOption> options);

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
