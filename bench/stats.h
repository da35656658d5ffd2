#pragma once
// Medians and spreads of repeated measurements.

#include <string>
#include <vector>

namespace korvani::bench {

struct Summary {
  double median = 0;
  double p10 = 0;
  double p90 = 0;
  double min = 0;
  double max = 0;
};

// `samples` must not be empty.
Summary summarise(std::vector<double> samples);

// "median (p10 .. p90, min .. max)" with `scale` applied and `digits` after the point.
std::string describe(const Summary& s, double scale, int digits, const std::string& unit);

}  // namespace korvani::bench
