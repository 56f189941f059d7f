// A result file read back (docs/result-format.md), from a file or from the
// text a run has just written: the names of its columns, a number per row
// and column, and where each column of the layout is. Read by the rules of
// a point file, without its limit on the number of columns, so that a
// result of any number of properties reads back: fields separated by blanks,
// tabs or commas (a run of them counts as one), the first line a header when
// its first field does not begin with a number, each later line a row, a
// field's value the number it begins with, correctly rounded, and a cell
// that holds no number 0.0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/result/ResultLayout.h"
#include "platform/base/CString.h"

class ResultTable {
 public:
  // Reads `text`. False, leaving the table empty, when it has no line, its
  // first line fewer than 3 fields, or a number too large for a double.
  bool Parse(std::string_view text);
  // Reads the file at `path` the same way; false also when it cannot be read.
  bool Load(const CString& path);

  int rows() const { return rows_; }
  int columns() const { return static_cast<int>(names_.size()); }
  const ResultLayout& layout() const { return layout_; }
  // The header's field, or "FIELD<col>" without a header; empty outside.
  CString Name(int col) const;
  // The value at (row, col): 0.0 for a cell that holds no number, -1.0
  // outside the table.
  double Value(int row, int col) const;
  // The extremes of the column's numbers: 0.0 both when it has none, -1.0
  // both outside the table.
  double Max(int col) const;
  double Min(int col) const;

 private:
  int rows_ = 0;
  std::vector<CString> names_;
  std::vector<double> values_;  // row-major
  std::vector<double> max_, min_;
  ResultLayout layout_;
};
