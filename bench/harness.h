#pragma once
// What every benchmark harness does around its measurements: options given as "--name value"
// pairs, an empty working folder (so that no .env is read), and a failure as status 1.

#include <functional>
#include <map>
#include <string>

namespace korvani::bench {

// Each option's name and what to do with its value.
using OptionSetters = std::map<std::string, std::function<void(const std::string&)>>;

// `value` as a whole number of at least 1 (1 for anything that is not one).
int at_least_one(const std::string& value);

// Reads the options into `setters` (usage message and status 2 when one is unknown or lacks
// its value), then runs `measure` in a fresh empty folder. Returns the process status.
int run_harness(int argc, char** argv, const OptionSetters& setters, const std::string& usage,
                const std::function<void()>& measure);

}  // namespace korvani::bench
