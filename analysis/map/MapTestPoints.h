// Test support for the map: run points built in memory, as ReadRunPoints
// gives them, and random ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "analysis/input/RunPoints.h"

// Points at (x[i], y[i]) with one value list per property (NaN: missing).
inline RunPoints MakeRunPoints(std::vector<double> x, std::vector<double> y,
                               std::vector<std::vector<double>> values,
                               std::vector<CString> names) {
  RunPoints points;
  for (size_t i = 0; i < x.size(); ++i) points.rows.push_back(static_cast<int32_t>(i));
  points.x = std::move(x);
  points.y = std::move(y);
  for (size_t p = 0; p < values.size(); ++p) {
    points.columns.push_back(static_cast<int>(p) + 2);
    for (double value : values[p]) points.missingValues = points.missingValues || std::isnan(value);
  }
  points.values = std::move(values);
  points.names = std::move(names);
  return points;
}

// n points with two properties; `lattice`: coordinates on a 1 m lattice of
// 16 x 12 m, so that many separations fall on cell edges and some points
// coincide; otherwise uniform over 1000 m x 800 m. `missing`: every
// seventh value of the second property is missing.
inline RunPoints RandomRunPoints(int n, bool lattice, bool missing, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::uniform_int_distribution<int> column(0, 15), row(0, 11);
  std::vector<double> x, y, a, b;
  for (int i = 0; i < n; ++i) {
    x.push_back(lattice ? column(random) : 1000 * uniform(random));
    y.push_back(lattice ? row(random) : 800 * uniform(random));
    a.push_back(100 * uniform(random));
    b.push_back(missing && i % 7 == 3 ? std::nan("") : uniform(random) - 0.5);
  }
  return MakeRunPoints(std::move(x), std::move(y), {std::move(a), std::move(b)}, {"Zn", "pH"});
}
