/*
 * Turns the program's arguments into a CommandLine or a one-line error. The first argument picks
 * the path: leading --no-pager and --account options are moved behind the command and the line is
 * parsed again, a command word hands over the rest of the line, and anything else ends as help,
 * version or an error. A command's own arguments go through read_options, which checks them
 * against the tables, and then through that command's parse function, which gives them meaning. No
 * state is kept between calls.
 */
#include "app/command_line/command_line.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "app/command_line/command_options.h"

namespace korvani {
namespace {

constexpr std::string_view kNoPager = "--no-pager";
constexpr std::string_view kAccount = "--account";

bool is_no_pager(std::string_view arg) { return arg == kNoPager; }

// The run part stays empty, as no options are read for help or version. A caller that passes no
// args gets no_pager false.
CommandLine asking(Command command, Ask ask, std::span<const std::string_view> args = {}) {
  return {.command = command,
          .ask = ask,
          .run = {},
          .no_pager = std::any_of(args.begin(), args.end(), is_no_pager)};
}

// The words `korvani` takes first, for "did you mean": the commands, the help last.
std::vector<std::string_view> command_words(bool with_help) {
  std::vector<std::string_view> out;
  for (const CommandSpec& command : command_table()) {
    // A command without a name cannot be typed, so it is never suggested.
    if (!command.name.empty() && command.id != Command::help) out.push_back(command.name);
  }
  if (with_help) out.push_back(command_spec(Command::help).name);
  return out;
}

// A command's own line: its help or the version when asked anywhere in it, else its options.
ParsedCommandLine parse_command(const CommandSpec& command,
                                std::span<const std::string_view> args) {
  // Asked before any option is read, so help wins over mistakes: "report --bogus --help" is the
  // report's help, not an error. It also wins over --version on the same line.
  if (std::any_of(args.begin(), args.end(), is_help)) {
    return asking(command.id, Ask::help, args);
  }
  if (std::any_of(args.begin(), args.end(), is_version)) {
    return asking(command.id, Ask::version);
  }
  // Two stages: read_options settles which options are there and that each has its value, then the
  // command's parse judges the values. Either can fail, and its message is passed on unchanged.
  const auto raw = read_options(args, command.id);
  if (!raw) return failure(raw.error());
  auto run = command.parse(*raw);
  if (!run) return failure(run.error());
  return CommandLine{.command = command.id, .ask = Ask::run, .run = std::move(*run)};
}

// An option or command that is not a command's first word: an option points at the first
// command that takes it.
ParsedCommandLine misplaced(std::string_view first) {
  if (!first.starts_with('-')) {
    return failure("Unknown command: " + std::string(first) +
                   did_you_mean(first, command_words(true), "'korvani ", "'"));
  }
  const std::string name = option_name(first);
  // The short form is tried on the whole argument, the long one on the name without its value.
  // Messages below use the name alone, so a value typed with it is not echoed.
  const OptionSpec* option = option_with_short(first);
  if (option == nullptr) option = option_named(name);
  // Table order decides which command is named when several take the option. An option found
  // nowhere falls through to the suggestions.
  for (const CommandSpec& command : command_table()) {
    if (option != nullptr && takes(option->takers, command.id)) {
      return failure(name + " is an option of " + std::string(command.noun) + ": korvani " +
                     std::string(command.name) + " " + name + " ...");
    }
  }
  std::vector<std::string_view> known;
  for (const OptionSpec& each : option_table()) known.push_back(each.name);
  // These two are recognised apart from the option table, so they are added by hand to be
  // suggested for a near miss.
  known.insert(known.end(), {"--help", "--version"});
  return failure(not_an_option(first, known));
}

// `korvani help [command]`; a --help among them asks for the same.
ParsedCommandLine parse_help(std::span<const std::string_view> args) {
  std::vector<std::string_view> topics;
  std::copy_if(args.begin(), args.end(), std::back_inserter(topics),
               [](auto a) { return !is_help(a) && !is_no_pager(a); });
  const auto help = [&](Command command) { return asking(command, Ask::help, args); };
  if (topics.empty()) return help(Command::menu);
  if (topics.size() > 1) return failure("Unexpected argument: " + std::string(topics[1]));
  const CommandSpec* command = command_named(topics[0]);
  // "help help" is not a topic, which is why the suggestions below leave the help out too.
  if (command != nullptr && command->id != Command::help) return help(command->id);
  if (topics[0].starts_with('-')) return failure("Unexpected argument: " + std::string(topics[0]));
  return failure("Unknown command: " + std::string(topics[0]) +
                 did_you_mean(topics[0], command_words(false), "'korvani help ", "'"));
}

// How many arguments an option before the command at args[at] takes: --no-pager and
// --account=NAME one, --account NAME two; none for any other argument.
std::size_t before_command(const std::vector<std::string_view>& args, std::size_t at) {
  const std::string_view arg = args[at];
  if (is_no_pager(arg) || arg.starts_with(std::string(kAccount) + "=")) return 1;
  // With --account as the last argument the count is 1, so the caller's slice never runs past the
  // end of args.
  if (arg == kAccount) return at + 1 < args.size() ? 2 : 1;
  return 0;
}

// "korvani [--no-pager] [--account NAME] [command ...]", in any order: the command's own
// options, dropped for a command that does not take them; the help's --no-pager is no_pager.
ParsedCommandLine parse_after_options(const std::vector<std::string_view>& args) {
  // Each entry is one option together with its value, so the pair stays whole when moved.
  std::vector<std::vector<std::string_view>> options;
  std::size_t at = 0;
  while (at < args.size()) {
    const std::size_t taken = before_command(args, at);
    if (taken == 0) break;
    options.emplace_back(args.begin() + static_cast<std::ptrdiff_t>(at),
                         args.begin() + static_cast<std::ptrdiff_t>(at + taken));
    at += taken;
  }
  std::vector<std::string_view> rest(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
  // No command follows, so the menu reads the options itself.
  if (rest.empty()) return parse_command(command_spec(Command::menu), args);
  const CommandSpec* command = command_named(rest[0]);
  // Going backwards while inserting right behind the command keeps the typed order: "--no-pager
  // --account x report" first becomes "report --account x", then "report --no-pager --account x".
  // For an unknown command nothing is moved, and the parse below reports the word.
  for (auto option = options.rbegin(); command != nullptr && option != options.rend(); ++option) {
    // Both leading options need a row in the option table, because the result is used directly.
    const OptionSpec* declared = option_named(option_name(option->front()));
    if (takes(declared->takers, command->id))
      rest.insert(rest.begin() + 1, option->begin(), option->end());
  }
  // This goes one level deep only: the loop stopped at an argument that is not a leading option,
  // so the second parse cannot come back here.
  auto parsed = parse_command_line(rest);
  // The loop above may have dropped the flag, so it is recorded from the leading arguments
  // themselves.
  if (parsed &&
      std::any_of(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(at), is_no_pager)) {
    parsed->no_pager = true;
  }
  return parsed;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& args) {
  if (args.empty()) return parse_command(command_spec(Command::menu), {});
  if (before_command(args, 0) != 0) return parse_after_options(args);
  const std::span rest = std::span(args).subspan(1);
  if (const CommandSpec* command = command_named(args[0])) {
    if (command->id == Command::help) return parse_help(rest);
    return parse_command(*command, rest);
  }
  // Only reached when the first argument is no command, so a mistyped command followed by --help
  // still shows the program's help.
  if (std::any_of(args.begin(), args.end(), is_help)) {
    return asking(Command::menu, Ask::help, args);
  }
  if (is_version(args[0])) {
    if (args.size() > 1) return failure("Unexpected argument: " + std::string(args[1]));
    return asking(Command::menu, Ask::version);
  }
  return misplaced(args[0]);
}

// Only the first argument counts, so a line that begins with an option points at the program's
// help.
Command hint_command(const std::vector<std::string_view>& args) {
  const CommandSpec* command = args.empty() ? nullptr : command_named(args[0]);
  if (command == nullptr || command->id == Command::help) return Command::menu;
  return command->id;
}

std::vector<std::vector<Span>> usage_error_lines(std::string_view message, Command command) {
  // An empty name stands for the program itself, whose hint has no command word.
  const std::string_view name = command_spec(command).name;
  const std::string hint =
      name.empty() ? "Try 'korvani --help'." : "Try 'korvani " + std::string(name) + " --help'.";
  return {{{"korvani: " + std::string(message), Style::red}}, {{hint}}};
}

}  // namespace korvani
