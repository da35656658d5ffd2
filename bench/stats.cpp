/*
 * Boils repeated measurements down to a median, a p10 to p90 spread and the extremes, then prints
 * them as one line. The samples are sorted once, and the quantiles and both ends are read from
 * that order.
 */
#include "stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace korvani::bench {
namespace {

// Linear interpolation between the closest ranks of sorted samples.
double quantile(const std::vector<double>& sorted, double q) {
  // Ranks run from 0 to size - 1, so an empty vector would wrap the subtraction. With 4 samples, q
  // = 0.9 gives rank 2.7: seven tenths of the way from sorted[2] to sorted[3].
  const double rank = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  // With one sample, or at q = 1, there is no rank above; the clamp keeps the index inside.
  const auto above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (rank - static_cast<double>(below));
}

}  // namespace

Summary summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {quantile(samples, 0.5), quantile(samples, 0.1), quantile(samples, 0.9), samples.front(),
          samples.back()};
}

std::string describe(const Summary& s, double scale, int digits, const std::string& unit) {
  auto f = [&](double v) { return fmt::format("{:.{}f}", v * scale, digits); };
  return fmt::format("{} {} (p10 {} .. p90 {}, min {} .. max {})", f(s.median), unit, f(s.p10),
                     f(s.p90), f(s.min), f(s.max));
}

}  // namespace korvani::bench
