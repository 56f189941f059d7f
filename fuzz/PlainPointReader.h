// The point-file format read the plain way, as a model to hold the loader
// against: the whole text in memory, split into lines and fields with
// std::string, numbers through strtod, a cell missing where its line has no
// field for it or its field does not begin with a number. Slow and simple on
// purpose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/LoadError.h"

// The first missing cell of a column, with its field as written (at most
// the first 40 bytes of it).
struct PlainMissingCell {
  int row = -1;  // -1: the column has no missing cell
  bool hasField = false;
  std::string field;
  bool cut = false;
};

struct PlainTable {
  int rows = -1;  // -1: the loader must refuse the file, for `refusal`
  LoadError refusal;
  int cols = 0;
  int headLines = 0;
  std::vector<std::string> names;
  std::vector<double> values;     // rows x cols, row-major; 0.0 in a missing cell
  std::vector<char> missing;      // rows x cols, row-major: 1 where the cell holds no number
  std::vector<int> missingCount;  // per column
  std::vector<PlainMissingCell> firstMissing;  // per column
  std::vector<double> max;                     // of the numbers; 0.0 for a column without any
  std::vector<double> min;
};

// What the point table must hold after loading a file of `bytes`.
PlainTable ReadPointsPlainly(std::string_view bytes);
