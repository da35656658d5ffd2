#pragma once
// The values of options as a command means them: a word of the table as an enum, a period, a
// file to write. Pure; each says in one line what is wrong.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_options.h"
#include "report/cell_form.h"
#include "report/period.h"
#include "util/result.h"
#include "util/text.h"

namespace korvani {

// A word of the command table beside the value it stands for.
template <typename T>
struct Named {
  std::string_view name;
  T value;
};

// The word `option` was given, in any case, if `command` takes it; none when the option is
// not given. A word the option takes only for other commands is refused with `refuse(word)`
// when given, otherwise as unknown like any other.
Result<std::optional<std::string_view>> read_word(
    const RawOptions& raw, std::string_view option, Command command,
    std::string (*refuse)(std::string_view word) = nullptr);

// The value of the word `option` was given, as `names` map it; none when not given. Refused
// as read_word says.
template <typename T>
Result<std::optional<T>> read_named(const RawOptions& raw, std::string_view option, Command command,
                                    std::span<const Named<T>> names,
                                    std::string (*refuse)(std::string_view word) = nullptr) {
  const auto word = read_word(raw, option, command, refuse);
  if (!word) return failure(word.error());
  if (!*word) return std::nullopt;
  for (const auto& named : names) {
    if (named.name == **word) return named.value;
  }
  // A word of the table that `names` lack: the tests of each command hold the two together.
  return failure("No value for " + std::string(**word));
}

// The words of the comma list `option` was given ("worked,Absent"), each in any case and with
// blanks around it ignored, each one a word `command` takes; none when the option is not given.
// An empty item or another word is refused as unknown, like read_word's.
Result<std::optional<std::vector<std::string_view>>> read_word_list(const RawOptions& raw,
                                                                    std::string_view option,
                                                                    Command command);

// The values of the words of read_word_list, as `names` map them, in the order given.
template <typename T>
Result<std::optional<std::vector<T>>> read_named_list(const RawOptions& raw,
                                                      std::string_view option, Command command,
                                                      std::span<const Named<T>> names) {
  const auto words = read_word_list(raw, option, command);
  if (!words) return failure(words.error());
  if (!*words) return std::nullopt;
  std::vector<T> values;
  for (const std::string_view word : **words) {
    const auto named =
        std::find_if(names.begin(), names.end(), [&](const Named<T>& n) { return n.name == word; });
    // A word of the table that `names` lack: the tests of each command hold the two together.
    if (named == names.end()) return failure("No value for " + std::string(word));
    values.push_back(named->value);
  }
  return values;
}

// The preset, the month, the year or the custom range, or none when none is given; only one
// of them. A preset `command` does not take is refused as read_word says.
Result<std::optional<AskedPeriod>> read_period(
    const RawOptions& raw, Command command, std::string (*refuse)(std::string_view word) = nullptr);

// --hours: decimal (the default) or hm.
Result<HoursFormat> read_hours_format(const RawOptions& raw, Command command);

// --account: the account named; none when the option is not given.
std::optional<std::string> account_option(const RawOptions& raw);

// --output: the file named, never an empty name; none for standard output.
Result<std::optional<std::string>> read_output_file(const RawOptions& raw);

// The format data extension of `file` (csv, json or ics, in lower case), if it has one: such a
// name chooses the format.
std::optional<std::string> data_extension(std::string_view file);

// The format: `format` as read, or as --output's name asks when --format is not given; a
// --format that differs from the name is refused. A name asking for a format `names` lack is
// refused with `refuse(file)`.
template <typename T>
Result<T> fit_output_name(const RawOptions& raw, const std::optional<std::string>& output,
                          std::span<const Named<T>> names, T format,
                          std::string (*refuse)(const std::string& file)) {
  const auto wanted = output ? data_extension(*output) : std::nullopt;
  if (!wanted) return format;
  const auto named = std::find_if(names.begin(), names.end(),
                                  [&](const Named<T>& n) { return n.name == *wanted; });
  if (named == names.end()) return failure(refuse(*output));
  const std::string* given = raw.value("--format");
  if (given == nullptr) return named->value;
  if (format != named->value) {
    return failure("--format " + ascii_lower(*given) + " does not match " + *output +
                   ", whose name asks for " + *wanted +
                   "; leave out --format or choose another name.");
  }
  return format;
}

}  // namespace korvani
