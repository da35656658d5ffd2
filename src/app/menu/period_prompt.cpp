#include "app/menu/period_prompt.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace korvani {
namespace {

struct Preset {
  const char* label;
  PeriodChoice choice;
};

constexpr std::array<Preset, 4> kPresets = {{
    {"Last 365 days", PeriodChoice::last_365_days},
    {"Last 30 days", PeriodChoice::last_30_days},
    {"This Month", PeriodChoice::this_month},
    {"This Year", PeriodChoice::this_year},
}};

struct Answers {
  std::string start;
  std::string end;
};

// Both questions, each with a default computed from the clock of this pass: the last 30 days,
// within the calendar's dates.
std::optional<Answers> ask_dates(Ui& ui, const Clock& now) {
  using std::chrono::sys_days;
  const sys_days today =
      std::clamp(sys_days{calendar_date(now())}, sys_days{kFirstDate}, sys_days{kLastDate});
  const sys_days month_ago = std::max(today - std::chrono::days(30), sys_days{kFirstDate});
  auto start = ui.prompter.text("Start date (YYYY-MM-DD):", date_text(month_ago));
  if (!start) return std::nullopt;
  auto end = ui.prompter.text("End date (YYYY-MM-DD):", date_text(today));
  if (!end) return std::nullopt;
  return Answers{*start, *end};
}

}  // namespace

std::optional<Period> ask_custom_range(Ui& ui, const Clock& now) {
  for (;;) {
    const auto answers = ask_dates(ui, now);
    if (!answers) return std::nullopt;
    const RangeResult range = range_between(answers->start, answers->end);
    if (range) return *range;
    // The menu's own two refusals stand as they are; the program's own words carry its name.
    const bool own_words = range.error() == RangeFault::too_long;
    ui.console.print(
        {{(own_words ? "korvani: " : "") + range_fault_words(range.error()), Style::red}});
  }
}

std::optional<Period> ask_period(Ui& ui, const Clock& now) {
  std::vector<std::string> choices;
  for (const auto& preset : kPresets) choices.emplace_back(preset.label);
  choices.emplace_back("Custom range...");
  for (;;) {
    const auto answer = ui.prompter.select("Select period:", choices);
    const auto preset = std::ranges::find(kPresets, answer, &Preset::label);
    if (preset == kPresets.end()) return ask_custom_range(ui, now);
    // With the clock past the calendar's end, a custom range of typed dates is what is left.
    const auto period = within_calendar(preset_period(preset->choice, now()));
    if (period) return *period;
    ui.console.print({{"korvani: " + period.error(), Style::red}});
  }
}

}  // namespace korvani
