// Where each column of a result file is (docs/result-format.md): for P
// properties, 0 the lags (Dis), 1 the pair counts (Density), 2 .. P + 1 the
// semivariances, P + 2 the relative pair density (REL_Dis), P + 3 .. 2P + 2
// the relative semivariances, and after those, for each property that had a
// missing value, its own pair count N_NAME, in column order.
#pragma once

#include <vector>

#include "platform/base/CString.h"

class ResultLayout {
 public:
  // The layout of a header of `names`. The appended N_ columns are found by
  // their names; a header whose names do not follow the layout (a table
  // written by hand) is read by its column count alone, as 2P + 3 columns,
  // the last ones left over.
  static ResultLayout Of(const std::vector<CString>& names);

  // P; 0 for fewer than 5 layout columns.
  int properties() const { return properties_; }
  // 2P + 3 when P > 0: the columns before the appended pair counts.
  int layoutColumns() const { return layoutColumns_; }
  static constexpr int kLag = 0;
  static constexpr int kPairs = 1;
  int Semivariance(int p) const { return 2 + p; }
  int RelativeDensity() const { return properties_ + 2; }
  int Relative(int p) const { return properties_ + 3 + p; }
  // Property p's own pair count column, or -1 when the file has none (no
  // value of it was missing: the Density column counts its pairs).
  int Pairs(int p) const { return pairs_[static_cast<size_t>(p)]; }

 private:
  int properties_ = 0;
  int layoutColumns_ = 0;
  std::vector<int> pairs_;
};
