// Test support for kriging: a run's points made from vectors, and a writer
// that keeps every row it is given.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingWriter.h"

inline NestedModel ModelOf(const std::string& text) {
  NestedModel model;
  std::string error;
  ParseModelString(text, model, error);
  return model;
}

// Planar points with one value vector per property (NaN: missing), named
// A, B, ...
inline RunPoints PointsOf(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<std::vector<double>>& values) {
  RunPoints points;
  points.x = x;
  points.y = y;
  for (size_t i = 0; i < x.size(); ++i) points.rows.push_back(static_cast<int32_t>(i));
  for (size_t p = 0; p < values.size(); ++p) {
    points.columns.push_back(static_cast<int>(p) + 2);
    points.names.push_back(CString(std::string(1, static_cast<char>('A' + p)).c_str()));
    points.values.push_back(values[p]);
  }
  return points;
}

// n points uniform over 1000 m x 800 m with a smooth value and noise.
inline RunPoints RandomRunPoints(int n, unsigned seed, int properties = 1) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> x, y;
  std::vector<std::vector<double>> values(static_cast<size_t>(properties));
  for (int i = 0; i < n; ++i) {
    x.push_back(1000 * unit(random));
    y.push_back(800 * unit(random));
    for (int p = 0; p < properties; ++p)
      values[static_cast<size_t>(p)].push_back(std::sin(x.back() / (150 + 50 * p)) +
                                               std::cos(y.back() / 120) + 0.2 * unit(random));
  }
  return PointsOf(x, y, values);
}

// Keeps everything: the layout, and per target its coordinates and
// estimates; fails its Write from run `failAt` on when that is set.
class KeptRows : public KrigingWriter {
 public:
  bool Begin(const KrigingLayout& given, std::string&) override {
    layout = given;
    prediction.assign(given.names.size(), {});
    variance.assign(given.names.size(), {});
    return true;
  }
  bool Write(const KrigingRows& rows, const std::string&, std::string& error) override {
    if (failAt >= 0 && writes >= failAt) {
      error = "No space left on device";
      return false;
    }
    ++writes;
    firsts.push_back(rows.first);
    for (int64_t t = 0; t < rows.count; ++t) {
      x.push_back(rows.x[t]);
      y.push_back(rows.y[t]);
      for (size_t p = 0; p < prediction.size(); ++p) {
        prediction[p].push_back(rows.prediction[p][t]);
        variance[p].push_back(rows.variance[p][t]);
      }
    }
    return true;
  }
  bool Finish(std::string&) override {
    finished = true;
    return true;
  }

  KrigingLayout layout;
  std::vector<double> x, y;
  std::vector<std::vector<double>> prediction, variance;
  std::vector<int64_t> firsts;
  int writes = 0;
  int failAt = -1;
  bool finished = false;
};
