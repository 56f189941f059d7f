/*
 * Maps table values to plot coordinates as doubles, which ToLogical turns into integers at the
 * end. The constructor fixes both ranges once and replaces an empty vertical one, so ValueY and
 * ValueTick use it unchecked, while row values and column extremes are read from the table at each
 * call.
 */
#include "plot/PlotScale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The closest single-precision value; beyond float's range, an infinity.
double StoreAsFloat(double v) {
  if (std::isnan(v)) return v;
  // Converting a double beyond float's range is undefined, so the infinity is chosen by hand.
  if (v > FLT_MAX) return static_cast<double>(HUGE_VALF);
  if (v < -FLT_MAX) return -static_cast<double>(HUGE_VALF);
  return static_cast<float>(v);
}

}  // namespace

int ToLogical(double v) {
  // Clamping would let NaN through, and converting NaN to int is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -kMaxLogical, kMaxLogical)));
}

std::uint32_t MarkColour(int column) {
  if (column <= 0) return 0;
  const double cube = std::pow(15.0 * column, 3);
  // Column 18 gives 270 cubed = 19683000, less 16777216 leaves 2905784.
  return static_cast<std::uint32_t>(std::fmod(cube, 16777216.0));  // the low 24 bits
}

CPlotScale::CPlotScale(const ResultTable& table, double yMin, double yMax, double width,
                       double height)
    : m_table(table),
      m_yMin(yMin),
      m_xRange(table.Max(0) - table.Min(0)),
      m_yRange(yMax - yMin > 0 ? yMax - yMin : 0.5),
      m_width(width),
      m_height(height) {}

double CPlotScale::RowX(int row) const { return DistanceX(m_table.Value(row, 0)); }

double CPlotScale::DistanceX(double distance) const {
  // Written as a negation so that a NaN range gives 0 too.
  if (!(m_xRange > 0)) return 0.0;
  return (distance - m_table.Min(0)) / m_xRange * m_width;
}

CPlotScale::Bar CPlotScale::DensityBar(int row, int column) const {
  const double x = RowX(row);
  const int rows = m_table.rows();
  // Eleven rows on a width of 100 give bars 5 wide with gaps of 5; the first, centred on 0, is cut
  // to 0 .. 2.5.
  const double w = rows > 1 ? m_width / ((rows - 1) * 2.0) : m_width / 2;
  Bar bar;
  bar.left = x - w / 2 > 0 ? x - w / 2 : 0;
  bar.right = x + w / 2 < m_width ? x + w / 2 : m_width;
  const double value = m_table.Value(row, column);
  const double lowest = m_table.Min(column);
  const double spread = m_table.Max(column) - lowest;
  if (spread > 0) {
    bar.top = (value - lowest) / spread * m_height;
  } else {
    bar.top = value > 0 ? m_height : 0.0;
  }
  return bar;
}

double CPlotScale::ValueY(double value) const { return (value - m_yMin) / m_yRange * m_height; }

double CPlotScale::DistanceTick(int r, int nXDiv) const {
  return StoreAsFloat(m_table.Min(0) + (r * m_xRange) / nXDiv);
}

double CPlotScale::ValueTick(int r, int nYDiv) const { return (r * m_yRange) / nYDiv + m_yMin; }

CString DistanceLabel(double tick, double largest) {
  int decimals = 0;
  if (largest > 0 && largest < 0.1) {
    // For 0.05, -log10 is about 1.3, rounded up to 2, plus 1 makes three decimals: "0.050".
    decimals = std::min(9, static_cast<int>(std::ceil(-std::log10(largest))) + 1);
  }
  CString text;
  text.Format("%.*f", decimals, tick);
  return text;
}

CString ValueLabel(double tick) {
  CString text;
  text.Format("%.1f", tick);
  return text;
}
