#include "app/command_line/command_options.h"

#include <algorithm>

#include "util/text.h"

namespace korvani {
namespace {

// Takes `option`'s value, from `joined` or else the next argument, into `raw`, or says what is
// wrong.
Result<void> take_value(const CommandOption& option, std::string_view shown,
                        std::optional<std::string_view> joined,
                        std::span<const std::string_view> args, std::size_t& i, RawOptions& raw) {
  std::string_view value;
  if (joined) {
    value = *joined;
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    return failure(std::string(shown) + " needs a value.");
  }
  if (!raw.values.emplace(option.name, value).second) {
    return failure(std::string(option.name) + " is given twice.");
  }
  return {};
}

// Takes one argument (and the value after it) into `raw`, or says what is wrong.
Result<void> take_option(std::span<const std::string_view> args, std::size_t& i,
                         std::span<const CommandOption> options, RawOptions& raw) {
  const std::string_view arg = args[i];
  if (!arg.starts_with('-')) return failure("Unexpected argument: " + std::string(arg));
  if (const CommandOption* option = short_option(options, arg)) {
    const std::string_view shown = arg.substr(0, 2);
    return take_value(*option, shown, arg.size() > 2 ? std::optional(arg.substr(2)) : std::nullopt,
                      args, i, raw);
  }
  const auto equals = arg.find('=');
  const std::string name(arg.substr(0, equals));
  const CommandOption* option = long_option(options, name);
  if (option == nullptr) return failure(not_an_option(arg, option_names(options)));
  if (!option->takes_value) {
    if (equals != std::string_view::npos) return failure(name + " takes no value.");
    if (raw.password_stdin) return failure(name + " is given twice.");
    raw.password_stdin = true;
    return {};
  }
  return take_value(
      *option, name,
      equals != std::string_view::npos ? std::optional(arg.substr(equals + 1)) : std::nullopt, args,
      i, raw);
}

}  // namespace

const std::string* RawOptions::value(std::string_view name) const {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

Result<RawOptions> read_options(std::span<const std::string_view> args,
                                std::span<const CommandOption> options) {
  RawOptions raw;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (auto taken = take_option(args, i, options, raw); !taken) return failure(taken.error());
  }
  return raw;
}

const CommandOption* long_option(std::span<const CommandOption> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const CommandOption& o) { return o.name == name; });
  return found == options.end() ? nullptr : &*found;
}

const CommandOption* short_option(std::span<const CommandOption> options, std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const CommandOption& o) { return o.short_name == arg[1]; });
  return found == options.end() ? nullptr : &*found;
}

std::vector<std::string_view> option_names(std::span<const CommandOption> options) {
  std::vector<std::string_view> out;
  for (const auto& option : options) out.push_back(option.name);
  return out;
}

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
  std::string choices;
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (i > 0) choices += i + 1 == known.size() ? " or " : ", ";
    choices += known[i];
  }
  const std::string meant = did_you_mean(ascii_lower(value), known, "\"", "\"");
  return "Unknown " + std::string(what) + " \"" + std::string(value) + "\" (use " + choices + ")" +
         (meant.empty() ? "." : meant);
}

std::string not_an_option(std::string_view arg, const std::vector<std::string_view>& known) {
  const std::string name = option_name(arg);
  if (name != arg && (is_help(name) || is_version(name))) return name + " takes no value.";
  return unknown("option", name, known);
}

bool is_help(std::string_view arg) { return arg == "--help" || arg == "-h"; }
bool is_version(std::string_view arg) { return arg == "--version" || arg == "-V"; }

}  // namespace korvani
