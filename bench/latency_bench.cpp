// The user's real wait for a sign-in and a 365-day report over a slow network: the program
// talks to the sample service through the latency proxy; the wall time is reported as a
// multiple of the round-trip time, with connection reuse on and off.
//
// Usage: korvani-latency-bench [--delay-ms N] [--runs N] [--korvani PATH] [--service PATH]

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "harness.h"
#include "latency_proxy.h"
#include "sample_service_process.h"
#include "stats.h"

namespace korvani::bench {
namespace {

// One TCP connect, one TLS 1.3 handshake and nine requests.
constexpr double kLimitRoundTrips = 11;
constexpr double kTargetFactor = 1.15;

struct Options {
  int delay_ms = 25;  // one way
  int runs = 5;
  std::string korvani = KORVANI_BINARY;
  std::string service = KORVANI_SAMPLE_SERVICE;
};

// Menu 1 (work days), period 1 (last 365 days), menu 3 (log out and exit), at `base_url`.
ChildRun report_run(const Options& options, const SampleServiceProcess& service,
                    const std::string& base_url, bool reuse) {
  ChildRun run = report_run(options.korvani, service, base_url);
  if (!reuse) run.env.push_back("KORVANI_BENCH_NO_REUSE=1");
  return run;
}

double timed_run(const ChildRun& run) {
  const ChildResult result = run_child(run);
  if (result.status != 0 || result.seconds_to_marker < 0) {
    throw std::runtime_error(fmt::format("report run: status {}, no report", result.status));
  }
  return result.seconds_to_exit;
}

std::string counts_text(const ProxyCounts& c) {
  return fmt::format("{} TCP connection(s), {} TLS handshake(s) ({} TLS 1.3), {} client flights",
                     c.connections, c.client_hellos, c.tls13, c.client_flights);
}

void through_proxy(const Options& options, const SampleServiceProcess& service, LatencyProxy& proxy,
                   bool reuse, double local_median) {
  const double rtt = 2e-3 * options.delay_ms;
  const ChildRun run =
      report_run(options, service, fmt::format("https://127.0.0.1:{}", proxy.port()), reuse);
  std::vector<double> walls;
  ProxyCounts counts;
  for (int i = 0; i < options.runs; ++i) {
    proxy.take_counts();
    walls.push_back(timed_run(run));
    counts = proxy.take_counts();
  }
  const Summary wall = summarise(walls);
  fmt::print("reuse {}: wall {}\n", reuse ? "on " : "off", describe(wall, 1e3, 1, "ms"));
  fmt::print("  = {:.2f} RTT (min {:.2f}, max {:.2f}); beyond the run without delay: {:.2f} RTT\n",
             wall.median / rtt, wall.min / rtt, wall.max / rtt, (wall.median - local_median) / rtt);
  fmt::print("  last run: {}; round trips on the wire: {}\n", counts_text(counts),
             counts.connections + counts.client_flights);
}

void measure(const Options& options) {
  SampleServiceProcess service(options.service);
  const double rtt_ms = 2.0 * options.delay_ms;
  fmt::print(
      "one-way delay {} ms, RTT {} ms; limit {} RTT = {} ms, target {:.2f} RTT = {:.0f} ms\n",
      options.delay_ms, rtt_ms, kLimitRoundTrips, kLimitRoundTrips * rtt_ms,
      kTargetFactor * kLimitRoundTrips, kTargetFactor * kLimitRoundTrips * rtt_ms);
  const ChildRun local =
      report_run(options, service, service.variables().at("KORVANI_BASE_URL"), true);
  std::vector<double> local_walls;
  for (int i = 0; i < options.runs; ++i) local_walls.push_back(timed_run(local));
  const Summary local_wall = summarise(local_walls);
  fmt::print("no delay (direct): wall {}\n", describe(local_wall, 1e3, 1, "ms"));
  LatencyProxy proxy(service.port(), std::chrono::milliseconds(options.delay_ms));
  through_proxy(options, service, proxy, true, local_wall.median);
  through_proxy(options, service, proxy, false, local_wall.median);
}

}  // namespace
}  // namespace korvani::bench

int main(int argc, char** argv) {
  using namespace korvani::bench;
  Options options;
  return run_harness(argc, argv,
                     {{"--delay-ms", [&](const auto& v) { options.delay_ms = at_least_one(v); }},
                      {"--runs", [&](const auto& v) { options.runs = at_least_one(v); }},
                      {"--korvani", [&](const auto& v) { options.korvani = v; }},
                      {"--service", [&](const auto& v) { options.service = v; }}},
                     "[--delay-ms N] [--runs N] [--korvani PATH] [--service PATH]",
                     [&] { measure(options); });
}
