#pragma once
// Running a program for a benchmark: a chosen environment, standard input fed from a
// string (or /dev/null), standard output watched for a marker, and the child's rusage.

#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvani::bench {

using Clock = std::chrono::steady_clock;

struct ChildRun {
  std::vector<std::string> args;     // args[0] is an absolute path
  std::vector<std::string> env;      // "KEY=VALUE", the child's whole environment
  std::optional<std::string> input;  // no value: standard input is /dev/null
  std::string marker;                // the output text whose first arrival is timed
};

struct ChildResult {
  int status = -1;                // exit status, or 128 + signal
  double seconds_to_marker = -1;  // from just before the spawn; -1 when never seen
  double seconds_to_exit = 0;     // until the child was reaped
  long max_rss_kib = 0;           // the child's peak resident memory
  double cpu_seconds = 0;         // the child's user and system time, exec included
  std::string out;                // everything it printed on standard output
};

// Runs `run` to its end. Standard error is passed through to ours.
ChildResult run_child(const ChildRun& run);

// The variables of our own environment named in `names` that are set, as "KEY=VALUE".
std::vector<std::string> inherited_env(const std::vector<std::string>& names);

}  // namespace korvani::bench
