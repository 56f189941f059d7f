// The point-file format read the plain way, as a model to hold the loader
// against: the whole text in memory, split into lines and fields with
// std::string, numbers through strtod. Slow and simple on purpose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PlainTable {
  int rows = -1;  // -1: the loader must refuse the file
  int cols = 0;
  int headLines = 0;
  std::vector<std::string> names;
  std::vector<double> values;  // rows x cols, row-major
  std::vector<double> max;
  std::vector<double> min;
};

// What the point table must hold after loading a file of `bytes`.
PlainTable ReadPointsPlainly(std::string_view bytes);
