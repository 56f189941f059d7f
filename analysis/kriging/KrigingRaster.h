// A kriging writer that keeps a grid's estimates in memory, for a window to
// draw and save: per property its prediction and kriging variance in every
// cell, by grid rows from the top, left to right, as the run hands them
// (the shape of what KeptRows keeps, without the coordinates, which the
// grid's geometry gives). It can hand them on to another writer, such as
// the GeoTIFF's, as a run of kriging would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kriging/KrigingWriter.h"

class KrigingRaster : public KrigingWriter {
 public:
  // The most values of one kind (prediction or variance) a raster keeps:
  // cells times properties. Each takes 16 bytes with its variance.
  static constexpr int64_t kMaxValues = 16000000;

  // Takes the layout and makes room for every cell, NaN until written.
  // Refuses targets that are no grid, more than kMaxValues values, or more
  // than the memory holds, with the sentence that says so in `error`.
  bool Begin(const KrigingLayout& layout, std::string& error) override;
  // Keeps the estimates of `rows`; false for targets beyond the grid.
  bool Write(const KrigingRows& rows, const std::string& buffer, std::string& error) override;
  bool Finish(std::string& error) override;

  // Every cell was written, and Finish called after them.
  bool complete() const { return finished_ && written_ == layout_.targets; }
  const KrigingLayout& layout() const { return layout_; }
  const GridGeometry& geometry() const { return layout_.geometry; }
  int properties() const { return static_cast<int>(prediction_.size()); }

  // Property p's prediction and variance in the cell of `row` (0 the top)
  // and `column`; NaN where the cell has no estimate.
  double Prediction(int p, int64_t row, int64_t column) const {
    return prediction_[static_cast<size_t>(p)][Cell(row, column)];
  }
  double Variance(int p, int64_t row, int64_t column) const {
    return variance_[static_cast<size_t>(p)][Cell(row, column)];
  }
  // All of property p's predictions or variances, by rows from the top.
  const std::vector<double>& Predictions(int p) const {
    return prediction_[static_cast<size_t>(p)];
  }
  const std::vector<double>& Variances(int p) const { return variance_[static_cast<size_t>(p)]; }

  // Hands every cell to `writer` as kriging hands its rows to a run's
  // writers: Begin with the layout, runs of whole grid rows in order, with
  // the cells' centres as their coordinates, then Finish. False with the
  // writer's `error` as soon as one of them fails.
  bool WriteTo(KrigingWriter& writer, std::string& error) const;

 private:
  size_t Cell(int64_t row, int64_t column) const {
    return static_cast<size_t>(row * layout_.geometry.columns + column);
  }

  KrigingLayout layout_;
  std::vector<std::vector<double>> prediction_, variance_;
  int64_t written_ = 0;
  bool finished_ = false;
};
