// The report's chart at scale: a day worked every day for 1 to 50 years, drawn by day and by
// week and written through a console to /dev/null. The complexity fit says whether the time per
// row stays flat (linear in the rows) up to the longest period the report takes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "report/report_chart.h"
#include "terminal/console.h"

namespace korvani::bench {
namespace {

using namespace std::chrono;

constexpr year_month_day kFirst{year{1977}, January, day{1}};

struct Worked {
  WorkDays days;
  Period period;
};

// Every day of `years` years worked, the hours varying so that bars differ.
Worked worked_years(int years) {
  const sys_days first{kFirst};
  const sys_days last{year_month_day{kFirst.year() + std::chrono::years{years}, January, day{1}}};
  Worked worked{.days = {}, .period = custom_period(kFirst, year_month_day{last - days{1}})};
  int i = 0;
  for (sys_days d = first; d < last; d += days{1}, ++i) {
    worked.days.emplace_hint(worked.days.end(), year_month_day{d},
                             DayEntry{4.0 + (i % 17) * 0.375, "Worked"});
  }
  return worked;
}

void chart(benchmark::State& state, Grouping by) {
  const Worked worked = worked_years(static_cast<int>(state.range(0)));
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> null(std::fopen("/dev/null", "w"),
                                                             std::fclose);
  Console output(null.get(), ConsoleOptions{.color = true});
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto lines = chart_report(worked.days, by, worked.period, {}, {},
                                    {.width = 120, .unicode = true}, RowOrder::newest_first);
    output.print_lines(lines);
    rows = lines.size();
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(worked.days.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * worked.days.size()));
  state.counters["lines"] = static_cast<double>(rows);
}

void BM_ChartByDay(benchmark::State& state) { chart(state, Grouping::day); }
void BM_ChartByWeek(benchmark::State& state) { chart(state, Grouping::week); }

BENCHMARK(BM_ChartByDay)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ChartByWeek)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace korvani::bench

BENCHMARK_MAIN();
