#include "plot/RoundTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> RoundTicks(double lowest, double highest, int most) {
  std::vector<double> ticks;
  const double span = highest - lowest;
  if (!(lowest < highest) || !std::isfinite(span)) return ticks;
  most = std::max(1, most);
  double magnitude = std::pow(10.0, std::floor(std::log10(span / most)));
  // A step of a tenth of the span's magnitude or more: a few rounds at most.
  for (int round = 0; round < 64; ++round, magnitude *= 10) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      const double step = factor * magnitude;
      // Multiples that round to the range's ends count as inside it.
      const double first = std::ceil(lowest / step - 1e-9);
      const double last = std::floor(highest / step + 1e-9);
      if (last - first + 1 > most) continue;
      for (double k = first; k <= last; ++k) ticks.push_back(k * step);
      return ticks;
    }
  }
  return ticks;
}

std::string TickText(double tick, double step) {
  if (std::fabs(tick) < std::fabs(step) * 1e-6) tick = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%g", tick);
  return text;
}
