// The help texts: what each names, and lines that fit 80 columns.

#include "app/command_line/help_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/matchers.h"

namespace korvani {
namespace {

using namespace test;

// Splits at each line feed with getline, so a text ending in one adds no empty line after it:
// "a\nb\n" gives two lines. The line counts and widths below rest on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The values the help's "--period a|b|c" lines list.
std::string period_values(const std::string& help) {
  std::string values;
  for (const auto& line : lines_of(help)) {
    // A line is taken when a bar follows the option, so "--period PERIOD" is passed over.
    // "--period " is 9 characters long, so the values start at at + 9. The bar added behind them
    // joins the lines: "a|b" and then "c|d" give "a|b|c|d|".
    const auto at = line.find("--period ");
    if (at != std::string::npos && line.find('|', at) != std::string::npos) {
      values += line.substr(at + 9) + "|";
    }
  }
  return values;
}

struct HelpCase {
  const char* name;
  std::string text;
  std::string usage;               // how it starts
  std::vector<std::string> names;  // what it must name
};

TEST(HelpText, EachHelpStartsWithItsUsageNamesItsOptionsAndFitsEightyColumns) {
  // A line feed inside a name pins it to the start or end of a line: "--format
  // table|csv|json|ics\n" fails if anything follows ics, and "\n  worked " has to open a line with
  // that indent.
  const std::vector<HelpCase> cases = {
      {"program",
       help_page(Command::menu),
       "Usage: korvani ",
       {"\nCOMMANDS:\n", "\n  report ", "\n  shifts ", "\n  help ", "-p, --period PERIOD",
        "--format table|csv|json|ics\n", "-o, --output FILE", "--no-pager", "\nEXAMPLES:\n",
        "Run 'korvani help COMMAND' for more.\n"}},
      {"report",
       help_page(Command::report),
       "Usage: korvani report [PERIOD] [OPTIONS]\n",
       {"--format table|chart|csv|json\n", "-b, --by", "--order", "--hours decimal|hm",
        "-o, --output FILE", "--password-stdin", "--no-pager", "KORVANI_PAGER, PAGER",
        "korvani shifts", "*.csv or *.json (any case)", "korvani shifts -o FILE.ics",
        "leaves FILE as it is", "FILE is written as > would", "/dev/fd/N that descriptor"}},
      {"shifts",
       help_page(Command::shifts),
       "Usage: korvani shifts [PERIOD] [OPTIONS]\n",
       {"--format table|csv|json|ics\n", "--hours decimal|hm",
        "date,start,end,hours,status,details", "-o, --output FILE",
        "*.csv, *.json or *.ics (any case)", "but for its DTSTAMP lines", "--password-stdin",
        "--month YYYY-MM", "--year YYYY", "--from YYYY-MM-DD --to YYYY-MM-DD", "\n  worked ",
        "\n  planned ", "\n  absent ", "\n  not worked ", "\nENVIRONMENT:\n", "\nEXIT STATUS:\n",
        "\nEXAMPLES:\n", "korvani shifts -o ~/shifts.ics", "--no-pager"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(c.text, StartsWith(c.usage));
    for (const auto& name : c.names) EXPECT_THAT(c.text, HasSubstr(name));
    for (const auto& line : lines_of(c.text)) {
      // This counts bytes: 80 passes and 81 fails, and a character of several bytes weighs more
      // than the one column it may take.
      EXPECT_LE(line.size(), 80u) << line;
      // A tab is one byte but can fill several columns, so the count above would not notice it.
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
  }
}

// The program's help opens short, on one screen: each command on one line and two examples,
// the rest left to each command's own page.
TEST(HelpText, TheProgramsHelpFitsFortyLinesAndLeavesTheRestToEachCommand) {
  const std::string help = help_page(Command::menu);
  EXPECT_LE(lines_of(help).size(), 40u) << help;
  std::size_t examples = 0;
  // An example is told by two spaces right before the program's name; the usage line begins with
  // "Usage:" and is not counted.
  for (const auto& line : lines_of(help)) examples += line.starts_with("  korvani ") ? 1 : 0;
  EXPECT_EQ(examples, 2u);
  for (const Command command : {Command::report, Command::shifts}) {
    EXPECT_GT(lines_of(help_page(command)).size(), 40u);
    EXPECT_THAT(help, Not(HasSubstr("\nENVIRONMENT:\n")));
  }
}

// Every period the shifts command takes is in its help; the report's help offers none of the
// periods ahead, which the report refuses.
TEST(HelpText, ThePeriodsAheadAreTheShiftsCommandsAlone) {
  const std::string shifts = period_values(help_page(Command::shifts));
  for (const char* period :
       {"next-7", "next-14", "next-30", "next-week", "next-month", "last-30", "last-365",
        "this-week", "last-week", "this-month", "last-month", "this-quarter", "last-quarter",
        "this-year", "last-year", "today", "yesterday"}) {
    // Bars on both sides make this a match of a whole value: "|last-30|" is not found in
    // "|last-365|". The bar put before the list lets its first value match too.
    EXPECT_THAT("|" + shifts, HasSubstr(std::string("|") + period + "|")) << period;
  }
  const std::string report = period_values(help_page(Command::report));
  EXPECT_THAT(report, HasSubstr("last-30|"));
  // Looks in the listed values alone, so the rest of the page may still speak of periods ahead.
  EXPECT_THAT(report, Not(HasSubstr("next-")));
  // The bar makes this the format choice. The page must still name FILE.ics in an example, which
  // this check lets through.
  EXPECT_THAT(help_page(Command::report), Not(HasSubstr("|ics")));
}

}  // namespace
}  // namespace korvani
