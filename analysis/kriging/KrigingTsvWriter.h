// The -krige.tsv file: a header "X\tY" and per property "NAME\tNAME_var",
// then one line per target (file order, or grid rows from the top, left to
// right) with the target's coordinates in the data's coordinates and each
// property's prediction and kriging variance, numbers as "%.10g", "NA"
// where there is none. It is a valid point file: the header names its
// columns, and NA is a missing cell.
#pragma once

#include <cstdio>

#include "analysis/kriging/KrigingWriter.h"

class KrigingTsvWriter : public KrigingWriter {
 public:
  // Writes into `out`, which the caller opened and closes.
  explicit KrigingTsvWriter(std::FILE* out) : out_(out) {}

  bool Begin(const KrigingLayout& layout, std::string& error) override;
  void Prepare(const KrigingRows& rows, std::string& buffer) const override;
  bool Write(const KrigingRows& rows, const std::string& buffer, std::string& error) override;
  bool Finish(std::string& error) override;

 private:
  std::FILE* out_;
};

// "%.10g" of `value`, or "NA" for a NaN, appended to `text`.
void AppendKrigingNumber(std::string& text, double value);
