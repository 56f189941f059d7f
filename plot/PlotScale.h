// CPlotScale: the numbers of a plot drawing, in the logical units of the
// plot area (width W, height H, y upward): where each row and value lands,
// the density bars, the reference line, the tick values and texts and the
// mark colours. Standard library only.
//
// Where the plot's formulas would divide by zero the drawing stays defined:
// - every row has the same distance (a one-row result): all rows stand at
//   x = 0, and a single row's bar is W / 2 wide, as if a second row stood at
//   the right edge;
// - the vertical range is empty (all relative values 0) or not a number:
//   values are drawn on a range of 0.5 above its lower end, ticks included;
// - a density column whose extremes are equal: its bars are empty when the
//   value is 0 or less (no pairs) and reach the top otherwise.
// Values that are still not finite (a file may hold 1e999) come out as NaN
// or infinity and are made drawable by ToLogical.
#pragma once

#include <cstdint>

#include "analysis/result/ResultTable.h"
#include "platform/base/CString.h"

// Truncates toward zero to an integer logical coordinate. NaN gives 0;
// values beyond +-kMaxLogical (infinities included) give +-kMaxLogical.
constexpr double kMaxLogical = 1e9;
int ToLogical(double v);

// The colour of the marks of relative column `column`, a COLORREF value
// (red in the low byte): (15 x column) cubed. From column 18 on that exceeds
// 24 bits and its low 24 bits are used, which still gives distinct,
// visible colours for every column a table can have.
std::uint32_t MarkColour(int column);

class CPlotScale {
 public:
  // `table` must outlive the scale. yMin and yMax: the widened range.
  CPlotScale(const ResultTable& table, double yMin, double yMax, double width, double height);

  // Largest minus smallest distance (column 0).
  double XRange() const { return m_xRange; }
  // The vertical range the drawing uses: yMax - yMin, or 0.5 when that is
  // not greater than 0.
  double YRange() const { return m_yRange; }

  // (distance - smallest distance) / XRange x W; 0 when XRange is not > 0.
  double RowX(int row) const;
  double DistanceX(double distance) const;
  // A density bar: W / ((rows - 1) x 2) wide around x, clipped to 0 .. W;
  // its top from the column's own extremes (0 for the smallest value, H for
  // the largest).
  struct Bar {
    double left;
    double right;
    double top;
  };
  Bar DensityBar(int row, int column) const;
  // Height of a relative value: (value - yMin) / YRange x H.
  double ValueY(double value) const;
  // Height of the reference line, relative value 1.
  double ReferenceY() const { return ValueY(1.0); }

  // Distance tick r of nXDiv: smallest + (r x XRange) / nXDiv, stored in
  // single precision.
  double DistanceTick(int r, int nXDiv) const;
  // Value tick r of nYDiv: (r x YRange) / nYDiv + yMin.
  double ValueTick(int r, int nYDiv) const;

 private:
  const ResultTable& m_table;
  double m_yMin;
  double m_xRange;
  double m_yRange;
  double m_width;
  double m_height;
};

// Text of a distance tick: "%.0f", metres. Tick values are never scaled; a
// largest distance above 0 and below 0.1 (only a hand-made table can have
// one, result files hold whole metres) gets the decimals that show its two
// leading digits, at most 9.
CString DistanceLabel(double tick, double largest);
// Text of a value tick: "%.1f".
CString ValueLabel(double tick);
