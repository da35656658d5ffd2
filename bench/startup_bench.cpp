// Start-up time and peak memory of the program in line mode, paired with a bare C++ program's,
// and the peak memory of a whole sign-in plus 365-day report against the sample service.
//
// Usage: korvani-startup-bench [--runs N] [--report-runs N] [--korvani PATH] [--bare PATH]
//                              [--service PATH]

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "harness.h"
#include "sample_service_process.h"
#include "stats.h"

namespace korvani::bench {
namespace {

struct Options {
  int runs = 200;
  int report_runs = 10;
  std::string korvani = KORVANI_BINARY;
  std::string bare = KORVANI_BARE_PROGRAM;
  std::string service = KORVANI_SAMPLE_SERVICE;
};

// No credentials, no .env (we run in an empty folder), standard input at its end.
ChildRun startup_run(const std::string& program) {
  return {{program}, {"PATH=/usr/bin:/bin"}, std::nullopt, "Email:"};
}

// One run that must reach its prompt and end well.
ChildResult prompted(const ChildRun& run, const char* what, int i) {
  ChildResult result = run_child(run);
  if (result.seconds_to_marker < 0 || result.status != 0) {
    throw std::runtime_error(
        fmt::format("{} run {}: status {}, no prompt", what, i, result.status));
  }
  return result;
}

// The program and the bare C++ program in turn, bare first in each pair, so that both meet
// the same load and the same state of the caches.
void startup(const Options& options) {
  const ChildRun run = startup_run(options.korvani);
  const ChildRun bare_run = startup_run(options.bare);
  for (int i = 0; i < 5; ++i) {  // warm the page cache
    run_child(bare_run);
    run_child(run);
  }
  std::vector<double> prompt, exit, rss, cpu, bare_prompt, bare_rss, bare_cpu, ratios;
  for (int i = 0; i < options.runs; ++i) {
    const ChildResult bare = prompted(bare_run, "bare program", i);
    const ChildResult result = prompted(run, "start-up", i);
    prompt.push_back(result.seconds_to_marker);
    exit.push_back(result.seconds_to_exit);
    rss.push_back(static_cast<double>(result.max_rss_kib));
    cpu.push_back(result.cpu_seconds);
    bare_cpu.push_back(bare.cpu_seconds);
    bare_prompt.push_back(bare.seconds_to_marker);
    bare_rss.push_back(static_cast<double>(bare.max_rss_kib));
    ratios.push_back(result.seconds_to_marker / bare.seconds_to_marker);
  }
  const Summary ours = summarise(prompt);
  const Summary floor = summarise(bare_prompt);
  const Summary ours_cpu = summarise(cpu);
  const Summary floor_cpu = summarise(bare_cpu);
  fmt::print("start-up, {} runs (exec to \"Email:\"): {}\n", options.runs,
             describe(ours, 1e3, 2, "ms"));
  fmt::print("start-up, exec to exit:                {}\n",
             describe(summarise(exit), 1e3, 2, "ms"));
  fmt::print("start-up, CPU time (user + system):    {}\n", describe(ours_cpu, 1e3, 2, "ms"));
  fmt::print("start-up, peak RSS:                    {}\n",
             describe(summarise(rss), 1.0 / 1024, 2, "MiB"));
  fmt::print("bare C++ program, exec to \"Email:\":   {}\n", describe(floor, 1e3, 2, "ms"));
  fmt::print("bare C++ program, CPU time:            {}\n", describe(floor_cpu, 1e3, 2, "ms"));
  fmt::print("bare C++ program, peak RSS:            {}\n",
             describe(summarise(bare_rss), 1.0 / 1024, 2, "MiB"));
  fmt::print(
      "start-up / bare, ratio of medians:     {:.3f} (median of the {} paired ratios {:.3f})\n",
      ours.median / floor.median, options.runs, summarise(ratios).median);
  // CPU time moves far less than wall time with the load of other processes.
  fmt::print("start-up / bare, CPU time:             {:.3f}\n", ours_cpu.median / floor_cpu.median);
}

void report(const Options& options) {
  SampleServiceProcess service(options.service);
  const ChildRun run = report_run(options.korvani, service);
  std::vector<double> wall, rss;
  for (int i = 0; i < options.report_runs; ++i) {
    const ChildResult result = run_child(run);
    if (result.status != 0 || result.out.find("Total Hours") == std::string::npos) {
      throw std::runtime_error(
          fmt::format("report run {}: status {}, no report", i, result.status));
    }
    wall.push_back(result.seconds_to_exit);
    rss.push_back(static_cast<double>(result.max_rss_kib));
  }
  fmt::print("report, {} runs, peak RSS:              {}\n", options.report_runs,
             describe(summarise(rss), 1.0 / 1024, 2, "MiB"));
  fmt::print("report, wall time (loopback):          {}\n",
             describe(summarise(wall), 1e3, 1, "ms"));
}

}  // namespace
}  // namespace korvani::bench

int main(int argc, char** argv) {
  using namespace korvani::bench;
  Options options;
  return run_harness(
      argc, argv,
      {{"--runs", [&](const auto& v) { options.runs = at_least_one(v); }},
       {"--report-runs", [&](const auto& v) { options.report_runs = at_least_one(v); }},
       {"--korvani", [&](const auto& v) { options.korvani = v; }},
       {"--bare", [&](const auto& v) { options.bare = v; }},
       {"--service", [&](const auto& v) { options.service = v; }}},
      "[--runs N] [--report-runs N] [--korvani PATH] [--bare PATH] [--service PATH]", [&] {
        startup(options);
        report(options);
      });
}
