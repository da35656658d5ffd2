#include "app/command_line/help_text.h"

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

// Each command's usage with its summary beside it, or under it when the usage is too long.
std::string usage_block() {
  std::string out;
  for (const CommandSpec& command : command_table()) {
    std::string line = std::string(out.empty() ? kFirst : kIndent) + usage_of(command);
    std::string_view summary = command.summary;
    if (line.size() + 2 > kSummaryColumn) {
      out += line + "\n";
      line.clear();
    }
    for (bool first = true; first || !summary.empty(); first = false) {
      const auto end = summary.find('\n');
      line.resize(kSummaryColumn, ' ');
      out += line + std::string(summary.substr(0, end)) + "\n";
      line.clear();
      summary = end == std::string_view::npos ? "" : summary.substr(end + 1);
    }
  }
  return out + std::string(kIndent) + "korvani --help | --version\n";
}

void append(std::string& out, std::span<const std::string_view> sections) {
  for (const std::string_view section : sections) out += section;
}

}  // namespace

std::string help_page(Command id) {
  if (id == Command::menu || id == Command::help) {
    std::string out = usage_block();
    for (const CommandSpec& command : command_table()) append(out, command.sections);
    append(out, program_page_end());
    return out;
  }
  const CommandSpec& command = command_spec(id);
  std::string out = std::string(kFirst) + usage_of(command) + "\n";
  append(out, command.sections);
  append(out, command.page_end);
  return out;
}

}  // namespace korvani
