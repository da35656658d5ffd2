#include "app/command_line/help_text.h"

#include <algorithm>
#include <string_view>

namespace korvani {
namespace {

// Where a usage line's summary starts, and how the lines start.
constexpr std::size_t kSummaryColumn = 40;
constexpr std::string_view kFirst = "Usage: ";
constexpr std::string_view kIndent = "       ";

// "korvani report [PERIOD] [OPTIONS]".
std::string usage_of(const CommandSpec& command) {
  return command.usage.empty() ? "korvani" : "korvani " + std::string(command.usage);
}

// The program's usage: the menu, a command, the help and the version.
std::string program_usage() {
  std::string out = std::string(kFirst) + usage_of(command_spec(Command::menu));
  out.resize(kSummaryColumn, ' ');
  out += std::string(command_spec(Command::menu).summary) + "\n";
  return out + std::string(kIndent) + "korvani COMMAND [OPTIONS]\n" + std::string(kIndent) +
         "korvani --help | --version\n";
}

// Each command by name with its summary on one line.
std::string command_list() {
  std::size_t width = 0;
  for (const CommandSpec& command : command_table()) width = std::max(width, command.name.size());
  std::string out = "\nCOMMANDS:\n";
  for (const CommandSpec& command : command_table()) {
    if (command.name.empty()) continue;
    std::string line = "  " + std::string(command.name);
    line.resize(width + 4, ' ');
    for (const char c : command.summary) line += c == '\n' ? ' ' : c;
    out += line + "\n";
  }
  return out;
}

void append(std::string& out, std::span<const std::string_view> sections) {
  for (const std::string_view section : sections) out += section;
}

}  // namespace

std::string help_page(Command id) {
  if (id == Command::menu || id == Command::help) {
    std::string out = program_usage() + command_list();
    append(out, program_page_end());
    return out + "\nRun 'korvani help COMMAND' for more.\n";
  }
  const CommandSpec& command = command_spec(id);
  std::string out = std::string(kFirst) + usage_of(command) + "\n";
  append(out, command.sections);
  append(out, command.page_end);
  return out;
}

}  // namespace korvani
