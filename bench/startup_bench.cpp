// Start-up time and peak memory of the program in line mode, and the peak memory of a
// whole sign-in plus 365-day report against the sample service.
//
// Usage: korvani-startup-bench [--runs N] [--report-runs N] [--korvani PATH] [--service PATH]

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
  std::string service = KORVANI_SAMPLE_SERVICE;
};

// No credentials, no .env (we run in an empty folder), standard input at its end.
ChildRun startup_run(const Options& options) {
  return {{options.korvani}, {"PATH=/usr/bin:/bin"}, std::nullopt, "Email:"};
}

void startup(const Options& options) {
  const ChildRun run = startup_run(options);
  for (int i = 0; i < 5; ++i) run_child(run);  // warm the page cache
  std::vector<double> prompt, exit, rss;
  for (int i = 0; i < options.runs; ++i) {
    const ChildResult result = run_child(run);
    if (result.seconds_to_marker < 0 || result.status != 0) {
      throw std::runtime_error(
          fmt::format("start-up run {}: status {}, no prompt", i, result.status));
    }
    prompt.push_back(result.seconds_to_marker);
    exit.push_back(result.seconds_to_exit);
    rss.push_back(static_cast<double>(result.max_rss_kib));
  }
  fmt::print("start-up, {} runs (exec to \"Email:\"): {}\n", options.runs,
             describe(summarise(prompt), 1e3, 2, "ms"));
  fmt::print("start-up, exec to exit:                {}\n",
             describe(summarise(exit), 1e3, 2, "ms"));
  fmt::print("start-up, peak RSS:                    {}\n",
             describe(summarise(rss), 1.0 / 1024, 2, "MiB"));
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
       {"--service", [&](const auto& v) { options.service = v; }}},
      "[--runs N] [--report-runs N] [--korvani PATH] [--service PATH]", [&] {
        startup(options);
        report(options);
      });
}
