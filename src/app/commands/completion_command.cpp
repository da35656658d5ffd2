/*
 * Builds the bash, zsh and fish completion scripts as text from the command and option tables. The
 * helpers at the top pick what a command takes and quote it; each shell then has a function that
 * goes through the named commands and joins one piece per command into a fixed frame. The scripts
 * ask the program itself, while completing, for values that are listed rather than fixed.
 * completion_run only wraps this in a run that prints the chosen script, so neither the settings
 * nor the service are needed.
 */
#include "app/commands/completion_command.h"

#include <vector>

#include "app/commands/command_run.h"

namespace korvani {
namespace {

// The help and version options are added by hand to all three scripts, beside what the option
// table gives. Bash shows no descriptions, so only zsh and fish use these texts.
constexpr std::string_view kHelp = "show the help";
constexpr std::string_view kVersion = "show the version";

// The commands a completion offers first: all but the menu, which has no name.
std::vector<const CommandSpec*> named_commands() {
  // The pointers are used after this function returns, so command_table() has to give elements
  // that last, not a temporary copy.
  std::vector<const CommandSpec*> out;
  for (const CommandSpec& command : command_table()) {
    if (!command.name.empty()) out.push_back(&command);
  }
  return out;
}

// The words after `command`: its operand's, or for the help the commands it explains.
std::vector<Word> operand_words(const CommandSpec& command) {
  std::vector<Word> out;
  if (command.id == Command::help) {
    for (const CommandSpec* topic : named_commands()) {
      // The help is left out of its own topics: after `korvani help` every named command but help
      // is offered.
      if (topic->id != Command::help) out.push_back({topic->name, topic->summary});
    }
    return out;
  }
  for (const Word& word : command.operands) {
    if (takes(word.takers, command.id)) out.push_back(word);
  }
  return out;
}

// The options `command` takes, in the table's order. They stay pointers into the table because
// zsh_option finds an option among them by its address; copies would never match.
std::vector<const OptionSpec*> options_of(const CommandSpec& command) {
  std::vector<const OptionSpec*> out;
  for (const OptionSpec& option : option_table()) {
    if (takes(option.takers, command.id)) out.push_back(&option);
  }
  return out;
}

// Commands can share an option without sharing all its words, so each word is checked against its
// own takers.
std::vector<Word> words_of(const OptionSpec& option, const CommandSpec& command) {
  std::vector<Word> out;
  for (const Word& word : option.words) {
    if (takes(word.takers, command.id)) out.push_back(word);
  }
  return out;
}

// A summary on one line: the help breaks some where its usage block does.
std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n') c = ' ';
  }
  return out;
}

// `text` in single quotes for sh (bash, zsh) or for fish.
std::string sh_quoted(std::string_view text) {
  // Nothing can be escaped inside single quotes in sh, so a quote closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    // Fish does read a backslash before a quote or another backslash inside single quotes, so both
    // are escaped; a bare backslash at the end would take the closing quote with it.
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// Puts one space between words and quotes nothing: a word with a space in it would come apart in
// the shell, and the caller quotes the whole.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// "-p --period", or "--order" for one without a short form.
std::vector<std::string> forms(const OptionSpec& option) {
  std::vector<std::string> out;
  // A short name of 0 means the option has none.
  if (option.short_name != 0) out.push_back(std::string("-") + option.short_name);
  out.emplace_back(option.name);
  return out;
}

// ---- bash ----

std::string bash_words(const std::vector<std::string>& words) {
  // Assigns the script's variable `words`, which the last line of _korvani filters by what is
  // typed. A branch that fills COMPREPLY itself has to return, or that last line would overwrite
  // it.
  return "words=" + sh_quoted(joined(words));
}

std::vector<std::string> bash_option_words(const CommandSpec& command) {
  std::vector<std::string> out;
  for (const OptionSpec* option : options_of(command)) {
    out.emplace_back(option->name);
    if (option->short_name != 0) out.push_back(std::string("-") + option->short_name);
  }
  out.insert(out.end(), {"--help", "-h", "--version", "-V"});
  return out;
}

// One branch of the script's case on the command. A command with operands offers them at the word
// right after it and nothing later; any other command goes by the word before the cursor, to tell
// an option's value from a new option.
std::string bash_command_case(const CommandSpec& command) {
  std::string out = "        " + std::string(command.name) + ")\n";
  const std::vector<Word> operands = operand_words(command);
  if (!operands.empty()) {
    std::vector<std::string> words;
    for (const Word& word : operands) words.emplace_back(word.name);
    // Options stand beside the operands at that same word, except for the help, which offers
    // topics alone.
    if (command.id != Command::help) {
      for (auto& option : bash_option_words(command)) words.push_back(option);
    }
    return out + "            [[ $COMP_CWORD -eq 2 ]] && " + bash_words(words) + " ;;\n";
  }
  out += "            case $prev in\n";
  std::vector<std::string> texts;
  for (const OptionSpec* option : options_of(command)) {
    // The branch's pattern, such as "-p | --period)", so that both forms lead to the same values.
    const std::string label =
        "            " +
        (option->short_name != 0 ? "-" + std::string(1, option->short_name) + " | "
                                 : std::string()) +
        std::string(option->name) + ")\n";
    if (option->kind == ValueKind::word) {
      std::vector<std::string> words;
      for (const Word& word : words_of(*option, command)) words.emplace_back(word.name);
      out += label + "                " + bash_words(words) + " ;;\n";
    } else if (option->kind == ValueKind::file) {
      // File names are read one a line by mapfile, so a name with spaces stays whole, and compopt
      // has bash treat them as file names, with a slash after a folder. The return keeps them from
      // the final filter.
      out += label +
             "                compopt -o filenames 2>/dev/null\n"
             "                mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
             "                return ;;\n";
    } else if (option->kind == ValueKind::listed) {
      // The completion runs the program at that moment, so the names are those it prints then, not
      // those known when the script was made. Its errors are dropped to keep them off the line
      // being typed.
      out += label + "                mapfile -t COMPREPLY < <(compgen -W \"$(korvani " +
             std::string(option->listed_by) + " 2>/dev/null)\" -- \"$cur\")\n" +
             "                return ;;\n";
    } else if (option->kind == ValueKind::text) {
      // Options with free text are gathered here, to share one branch that offers nothing.
      for (const auto& form : forms(*option)) texts.push_back(form);
    }
  }
  // Without such an option the branch is left out: an empty pattern would be a syntax error in
  // bash.
  if (!texts.empty()) {
    std::string pattern;
    for (const auto& form : texts) {
      if (!pattern.empty()) pattern += " | ";
      pattern += form;
    }
    out += "            " + pattern + ")\n                return ;;  # a date: nothing to offer\n";
  }
  // The catch-all comes last because a case takes the first pattern that matches.
  out += "            *)\n                " + bash_words(bash_option_words(command)) +
         " ;;\n            esac ;;\n";
  return out;
}

std::string bash_script() {
  std::vector<std::string> first;
  for (const CommandSpec* command : named_commands()) first.emplace_back(command->name);
  first.insert(first.end(), {"--help", "-h", "--version", "-V"});
  std::string cases;
  for (const CommandSpec* command : named_commands()) cases += bash_command_case(*command);
  // `words` starts empty, so a command no branch knows offers nothing. For "--by=we" the words are
  // --by, = and we: cur is "we", prev is "=" and moves back to --by. For "--by=" cur is the "="
  // itself and is emptied, while prev is --by already.
  return R"(# bash completion for korvani, made by `korvani completion bash`

_korvani() {
    local cur prev words=
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--by=we": bash splits words at "=", so the option stands one or two words back.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi
    if [[ $COMP_CWORD -eq 1 ]]; then
        )" +
         bash_words(first) +
         R"(
    else
        case ${COMP_WORDS[1]} in
)" + cases +
         R"(        esac
    fi
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}

complete -F _korvani korvani
)";
}

// ---- zsh ----

// "((a\:"what a is" b\:"what b is"))": words with a line each.
std::string zsh_words(const std::vector<Word>& words) {
  std::string out = "((";
  for (const Word& word : words) {
    // The two opening brackets make a size of 2, so a greater size means a word is there and a
    // space is due.
    if (out.size() > 2) out += ' ';
    out.append(word.name).append("\\:\"").append(one_line(word.summary)).append("\"");
  }
  return out + "))";
}

// '(-p --period)'{-p+,--period=}'[the period]:period:((...))'
std::string zsh_option(const OptionSpec& option, const CommandSpec& command) {
  // What zsh stops offering once this option is given: its own forms and those of the others in
  // its group, save its partner. With a, b and c in one group and b the partner of a, giving a
  // rules out a and c. An option without a value rules out nothing.
  std::vector<std::string> excluded;
  for (const OptionSpec* other : options_of(command)) {
    const bool same = other == &option;
    const bool grouped =
        !option.group.empty() && other->group == option.group && other->name != option.partner;
    if (option.kind != ValueKind::none && (same || grouped)) {
      for (const auto& form : forms(*other)) excluded.push_back(form);
    }
  }
  std::string out = excluded.empty() ? "" : sh_quoted("(" + joined(excluded) + ")");
  const bool value = option.kind != ValueKind::none;
  // The braces stay outside the quotes, since zsh has to expand them into one spec for each form.
  // "+" lets a value follow the short form directly or as the next word; "=" does the same for the
  // long form after an equals sign.
  if (option.short_name != 0) {
    out += "{-" + std::string(1, option.short_name) + (value ? "+" : "") + "," +
           std::string(option.name) + (value ? "=" : "") + "}";
  } else {
    out += std::string(option.name) + (value ? "=" : "");
  }
  std::string argument = "[" + std::string(option.summary) + "]";
  if (option.kind == ValueKind::word) {
    argument += ":" + std::string(option.value_name) + ":" + zsh_words(words_of(option, command));
  } else if (option.kind == ValueKind::file) {
    argument += ":" + std::string(option.value_name) + ":_files";
  } else if (option.kind == ValueKind::listed) {
    // The (f) flag splits the program's output at line breaks only, so a name with spaces is
    // offered as one.
    argument += ":" + std::string(option.value_name) + ":{compadd -- ${(f)\"$(korvani " +
                std::string(option.listed_by) + " 2>/dev/null)\"}}";
  } else if (option.kind == ValueKind::text) {
    // The empty action after the last colon names the value and offers nothing for it.
    argument += ":" + std::string(option.value_name) + ":";
  }
  return out + sh_quoted(argument);
}

std::string zsh_command_case(const CommandSpec& command) {
  std::vector<std::string> specs;
  for (const OptionSpec* option : options_of(command)) {
    specs.push_back(zsh_option(*option, command));
  }
  if (command.id != Command::help) {
    // "(- *)" rules out all other options and operands once the help or the version is asked for.
    specs.push_back("'(- *)'{-h,--help}" + sh_quoted("[" + std::string(kHelp) + "]"));
    specs.push_back("'(- *)'{-V,--version}" + sh_quoted("[" + std::string(kVersion) + "]"));
  }
  const std::vector<Word> operands = operand_words(command);
  if (!operands.empty()) {
    const std::string_view noun = command.operand.empty() ? "command" : command.operand;
    // Position 1 is the word after the command, because the script drops `korvani` from the words
    // before it calls _arguments.
    specs.push_back(sh_quoted("1:" + std::string(noun) + ":" + zsh_words(operands)));
  }
  std::string out = "    " + std::string(command.name) + ")\n      _arguments -s";
  for (const auto& argument : specs) out += " \\\n        " + argument;
  return out + " ;;\n";
}

std::string zsh_script() {
  std::vector<Word> commands;
  for (const CommandSpec* command : named_commands()) {
    commands.push_back({command->name, command->summary});
  }
  std::string cases;
  for (const CommandSpec* command : named_commands()) cases += zsh_command_case(*command);
  // At the second word the commands are offered. Later the words are shifted and CURRENT lowered
  // to match: in `korvani report --by`, CURRENT goes from 3 to 2 and report becomes the first
  // word, as _arguments expects. Without both steps the positions would be off by one.
  return R"(#compdef korvani
# zsh completion for korvani, made by `korvani completion zsh`

_korvani() {
  if (( CURRENT == 2 )); then
    _arguments \
      '(- *)'{-h,--help})" +
         sh_quoted("[" + std::string(kHelp) + "]") + R"( \
      '(- *)'{-V,--version})" +
         sh_quoted("[" + std::string(kVersion) + "]") + R"( \
      )" +
         sh_quoted("1:command:" + zsh_words(commands)) +
         R"(
    return
  fi
  local command=$words[2]
  shift words
  (( CURRENT-- ))
  case $command in
)" + cases +
         R"(    *)
      return 1 ;;
  esac
}

_korvani "$@"
)";
}

// ---- fish ----

std::string fish_function_name(const CommandSpec& command, const OptionSpec& option) {
  // The command is part of the name because an option's words may differ between commands. The
  // leading "--" is cut and dashes become underscores: --no-pager of report gives
  // __korvani_report_no_pager. The name must have at least those two characters, or substr throws.
  std::string out = "__korvani_" + std::string(command.name) + "_";
  for (const char c : option.name.substr(2)) out += c == '-' ? '_' : c;
  return out;
}

// A function printing the words with a line each, as fish takes them: "word<TAB>line".
std::string fish_words_function(const std::string& name, const std::vector<Word>& words) {
  // One format is enough: printf uses it again for each further pair of arguments.
  std::string out = "function " + name + "\n    printf '%s\\t%s\\n'";
  for (const Word& word : words) {
    out += " \\\n        " + std::string(word.name) + " " + fish_quoted(one_line(word.summary));
  }
  return out + "\nend\n\n";
}

// Returns the option's `complete` line and, for an option with fixed words, also appends to
// `functions` the function that line calls.
std::string fish_option(const CommandSpec& command, const OptionSpec& option,
                        std::string& functions) {
  std::string out =
      "complete -c korvani -n " + fish_quoted("__korvani_command " + std::string(command.name));
  if (option.short_name != 0) out += " -s " + std::string(1, option.short_name);
  out += " -l " + std::string(option.name.substr(2));
  std::string summary(option.summary);
  if (option.kind == ValueKind::word) {
    const std::string name = fish_function_name(command, option);
    functions += fish_words_function(name, words_of(option, command));
    out += " -x -a " + fish_quoted("(" + name + ")");
  } else if (option.kind == ValueKind::file) {
    // -F brings back the file names that the script's first line turns off for the whole program;
    // -r says a value must follow.
    out += " -r -F";
  } else if (option.kind == ValueKind::listed) {
    out += " -x -a " + fish_quoted("(korvani " + std::string(option.listed_by) + " 2>/dev/null)");
  } else if (option.kind == ValueKind::text) {
    out += " -x";
    // The value's name goes into the description, as nothing else in this line would show what to
    // type.
    summary += " (" + std::string(option.value_name) + ")";
  }
  return out + " -d " + fish_quoted(summary) + "\n";
}

std::string fish_script() {
  std::string functions;
  std::string lines = "complete -c korvani -f\n";
  for (const CommandSpec* command : named_commands()) {
    lines += "complete -c korvani -n __korvani_no_command -a " + std::string(command->name) +
             " -d " + fish_quoted(one_line(command->summary)) + "\n";
  }
  for (const CommandSpec* command : named_commands()) {
    for (const Word& word : operand_words(*command)) {
      lines += "complete -c korvani -n " +
               fish_quoted("__korvani_operand " + std::string(command->name)) + " -a " +
               std::string(word.name) + " -d " + fish_quoted(one_line(word.summary)) + "\n";
    }
  }
  lines += "complete -c korvani -s h -l help -d " + fish_quoted(kHelp) + "\n";
  lines += "complete -c korvani -s V -l version -d " + fish_quoted(kVersion) + "\n";
  for (const CommandSpec* command : named_commands()) {
    for (const OptionSpec* option : options_of(*command)) {
      lines += fish_option(*command, *option, functions);
    }
  }
  // Joined only now, since the loop above fills `functions` while it adds to `lines`. The
  // conditions count the finished words before the cursor: `korvani re` has 1, so commands are
  // offered; `korvani completion ` has 2, so operands are; options are offered from 2 on.
  return R"(# fish completion for korvani, made by `korvani completion fish`

# Whether the command, the first word after korvani, is $argv[1].
function __korvani_command
    set --local words (commandline -opc)
    test (count $words) -ge 2; and test "$words[2]" = $argv[1]
end

# Whether the word at hand is the first after the command $argv[1].
function __korvani_operand
    set --local words (commandline -opc)
    test (count $words) -eq 2; and test "$words[2]" = $argv[1]
end

function __korvani_no_command
    test (count (commandline -opc)) -eq 1
end

)" + functions +
         lines;
}

}  // namespace

// Any name but zsh and fish gets the bash script; nothing is refused here.
std::string completion_script(std::string_view shell) {
  if (shell == "zsh") return zsh_script();
  if (shell == "fish") return fish_script();
  return bash_script();
}

// Making the run cannot fail, and the script is built only when it is called. The streams go
// unused because print_text writes to standard output itself.
Result<CommandRun> completion_run(const RawOptions& raw) {
  return [shell = raw.operand.value_or("")](const StandardStreams&) {
    return print_text(completion_script(shell));
  };
}

}  // namespace korvani
