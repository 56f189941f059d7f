// The cells of a semivariogram map: a square grid of K x K cells of width W
// (the run's interval) centred on the zero separation, reaching the half
// extent C (the run's maximum distance) on each side. The rule is gstat's,
// so that a map can be checked against it:
//   K = floor(2C / W) + 1, xul = -C - W/2, yul = -C + (K - 1/2) W;
//   a separation (dx, dy) is in the map when xul <= dx <= xul + K W and
//   yul - K W <= dy <= yul; its column is min(floor((dx - xul) / W), K - 1)
//   and its row, counted from the top, min(floor((yul - dy) / W), K - 1).
// Every bound is computed once, in double precision, in this order.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// The most cells a map may have along each axis.
inline constexpr int32_t kMaxMapCellsPerAxis = 4096;

class MapLayout {
 public:
  MapLayout() = default;
  // For width > 0, halfExtent >= 0 and a cell count that MapCellsPerAxis
  // finds within kMaxMapCellsPerAxis.
  MapLayout(double width, double halfExtent);

  int32_t cellsPerAxis() const { return cellsPerAxis_; }  // K
  int32_t cells() const { return cellsPerAxis_ * cellsPerAxis_; }
  double width() const { return width_; }            // W, metres
  double halfExtent() const { return halfExtent_; }  // C, metres
  double left() const { return left_; }              // xul
  double top() const { return top_; }                // yul
  double right() const { return right_; }            // xul + K W
  double bottom() const { return bottom_; }          // yul - K W
  // How far a separation in the map may reach along either axis: C + W/2.
  // The bounds above lie within it (up to rounding).
  double reach() const { return halfExtent_ + width_ / 2; }

  // The centre of column `column` (DX) and of row `row` from the top (DY).
  double CentreX(int32_t column) const { return left_ + (column + 0.5) * width_; }
  double CentreY(int32_t row) const { return top_ - (row + 0.5) * width_; }

  // The cell of separation (dx, dy) as row * K + column, or -1 when it lies
  // outside the map.
  int32_t CellOf(double dx, double dy) const {
    if (!(left_ <= dx && dx <= right_ && bottom_ <= dy && dy <= top_)) return -1;
    const double column = std::floor((dx - left_) / width_);
    const double row = std::floor((top_ - dy) / width_);
    const int32_t last = cellsPerAxis_ - 1;
    const int32_t c = column < last ? static_cast<int32_t>(column) : last;
    const int32_t r = row < last ? static_cast<int32_t>(row) : last;
    return r * cellsPerAxis_ + c;
  }

 private:
  int32_t cellsPerAxis_ = 0;
  double width_ = 0;
  double halfExtent_ = 0;
  double left_ = 0;
  double top_ = 0;
  double right_ = 0;
  double bottom_ = 0;
};

// K = floor(2C / W) + 1 as a double, which may be far beyond any int (or
// infinite) for a tiny interval; NaN when W is not above 0.
double MapCellsPerAxis(double width, double halfExtent);

// The refusal of a map of `cellsPerAxis` x `cellsPerAxis` cells, more than
// kMaxMapCellsPerAxis along each axis.
std::string MapTooLargeMessage(double cellsPerAxis);
