/*
 * Reads a command's arguments into RawOptions as the tables declare them, and words the errors.
 * read_options runs one OptionReader from left to right; an argument is an operand, a short option
 * or a long one, and an option may use up the argument after it as its value. The operand is
 * checked against its allowed words here, while option values stay plain text. The wording helpers
 * build on did_you_mean, which adds nothing when no known word is close.
 */
#include "app/command_line/command_options.h"

#include <algorithm>

#include "util/text.h"

namespace korvani {
namespace {

// "the completion command" as a sentence starts it.
std::string sentence_start(std::string_view noun) {
  std::string out(noun);
  // The noun must start with a letter from a to z: 't' is 116, and 116 - 97 + 65 is 84, 'T'.
  // Another character would be shifted into a wrong one.
  if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// "a, b or c".
std::string listed(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  return out;
}

// One pass over a command's arguments, each taken into the options read so far.
class OptionReader {
 public:
  OptionReader(std::span<const std::string_view> args, Command command)
      : args_(args), command_(command_spec(command)) {}

  // Callable only on a temporary, since it moves the options out and leaves the reader spent.
  Result<RawOptions> read() && {
    // take_value moves next_ on when it uses the following argument, so the loop does not see that
    // value again as an operand.
    for (; next_ < args_.size(); ++next_) {
      if (auto taken = take(args_[next_]); !taken) return failure(taken.error());
    }
    // Checked after the loop because the operand may stand anywhere among the options.
    if (!command_.operand.empty() && !raw_.operand) {
      return failure(sentence_start(command_.noun) + " needs a " + std::string(command_.operand) +
                     ": " + listed(word_names(command_.operands, command_.id)) + ".");
    }
    return std::move(raw_);
  }

 private:
  Result<void> take(std::string_view arg) {
    if (!arg.starts_with('-')) return take_operand(arg);
    // "-pvalue" splits into "-p" and "value"; a bare "-p" has nothing joined and takes the next
    // argument. An equals sign is not special here: "-p=x" has the value "=x".
    if (const OptionSpec* option = option_with_short(arg); option && takes(option->takers)) {
      return take_value(*option, arg.substr(0, 2),
                        arg.size() > 2 ? std::optional(arg.substr(2)) : std::nullopt);
    }
    // Only the first equals sign splits, so "--opt=a=b" has the value "a=b". Without one, find
    // gives npos and the name is the whole argument.
    const auto equals = arg.find('=');
    const std::string name(arg.substr(0, equals));
    const OptionSpec* option = option_named(name);
    if (option == nullptr || !takes(option->takers)) {
      return failure(not_an_option(arg, option_names(command_.id)));
    }
    if (option->kind == ValueKind::none) {
      if (equals != std::string_view::npos) return failure(name + " takes no value.");
      if (!raw_.flags.emplace(name).second) return failure(name + " is given twice.");
      return {};
    }
    return take_value(
        *option, name,
        equals != std::string_view::npos ? std::optional(arg.substr(equals + 1)) : std::nullopt);
  }

  // The value from `joined`, or else the next argument.
  Result<void> take_value(const OptionSpec& option, std::string_view shown,
                          std::optional<std::string_view> joined) {
    std::string_view value;
    // A joined value may be empty: "--opt=" gives an empty string and leaves the next argument
    // alone.
    if (joined) {
      value = *joined;
    } else if (next_ + 1 < args_.size()) {
      // Taken whatever it looks like, even with a leading dash.
      value = args_[++next_];
    } else {
      return failure(std::string(shown) + " needs a value.");
    }
    // The key is the long name, so the short and long forms of one option count as the same when
    // given twice.
    if (!raw_.values.emplace(option.name, value).second) {
      return failure(std::string(option.name) + " is given twice.");
    }
    return {};
  }

  Result<void> take_operand(std::string_view arg) {
    if (command_.operand.empty() || raw_.operand) {
      return failure("Unexpected argument: " + std::string(arg));
    }
    // The table's words must be in lower case to match; the error message still shows the argument
    // as typed.
    const std::string lower = ascii_lower(arg);
    const std::vector<std::string_view> known = word_names(command_.operands, command_.id);
    if (std::find(known.begin(), known.end(), lower) == known.end()) {
      return failure(unknown_value(command_.operand, arg, known));
    }
    raw_.operand = lower;
    return {};
  }

  // This member hides the free function of the same name within the class, hence the qualified
  // call.
  bool takes(Commands takers) const { return korvani::takes(takers, command_.id); }

  std::span<const std::string_view> args_;
  const CommandSpec& command_;
  std::size_t next_ = 0;
  RawOptions raw_;
};

}  // namespace

// Null means the option was not given, which differs from an empty value. The pointer leads into
// the map, so it must not outlive these options.
const std::string* RawOptions::value(std::string_view name) const {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

bool RawOptions::flag(std::string_view name) const { return flags.contains(name); }

Result<RawOptions> read_options(std::span<const std::string_view> args, Command command) {
  return OptionReader(args, command).read();
}

std::vector<std::string_view> option_names(Command command) {
  std::vector<std::string_view> out;
  for (const OptionSpec& option : option_table()) {
    if (takes(option.takers, command)) out.push_back(option.name);
  }
  return out;
}

std::vector<std::string_view> word_names(std::span<const Word> words, Command command) {
  std::vector<std::string_view> out;
  for (const Word& word : words) {
    if (takes(word.takers, command)) out.push_back(word.name);
  }
  return out;
}

// "--format=csv" gives "--format" and "-pweek" gives "-p".
std::string option_name(std::string_view arg) {
  return std::string(arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg.substr(0, 2));
}

std::string did_you_mean(std::string_view word, const std::vector<std::string_view>& known,
                         std::string_view before, std::string_view after) {
  const auto meant = closest_word(word, known);
  if (!meant) return {};
  return ". Did you mean " + std::string(before) + std::string(*meant) + std::string(after) + "?";
}

std::string unknown(std::string_view what, std::string_view word,
                    const std::vector<std::string_view>& known) {
  return "Unknown " + std::string(what) + ": " + std::string(word) + did_you_mean(word, known);
}

std::string unknown_value(std::string_view what, std::string_view value,
                          const std::vector<std::string_view>& known) {
  const std::string meant = did_you_mean(ascii_lower(value), known, "\"", "\"");
  // did_you_mean begins with its own full stop, so one is added here only when it returns nothing.
  return "Unknown " + std::string(what) + " \"" + std::string(value) + "\" (use " + listed(known) +
         ")" + (meant.empty() ? "." : meant);
}

std::string not_an_option(std::string_view arg, const std::vector<std::string_view>& known) {
  const std::string name = option_name(arg);
  // A name shorter than the argument means something was attached, as in "--help=x".
  if (name != arg && (is_help(name) || is_version(name))) return name + " takes no value.";
  return unknown("option", name, known);
}

bool is_help(std::string_view arg) { return arg == "--help" || arg == "-h"; }
bool is_version(std::string_view arg) { return arg == "--version" || arg == "-V"; }

}  // namespace korvani
