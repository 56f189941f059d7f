// The drawing of the kriging map window: the cells of the value shown, the
// frame and axes in the data's units, the data points and the colour bar,
// laid out in client pixels of its region from the sizes of its texts, so
// that the window and its pictures (which draw the same calls at another
// resolution) look alike.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/GdiObjects.h"
#include "plot/ColourBar.h"
#include "plot/ColourScale.h"
#include "plot/DrawnAxis.h"
#include "plot/KrigingDlg.h"

namespace {

constexpr COLORREF kAxisColour = RGB(0, 0, 0);
constexpr COLORREF kPointColour = RGB(255, 255, 255);
constexpr int kBarGap = 10;  // between the map and its colour bar

int Round(double value) { return static_cast<int>(std::lround(value)); }

bool SameColour(const Rgb& a, const Rgb& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The range of the finite values, widened around a single value so that
// it takes the middle of the scale; 0 to 1 without any.
void RangeOf(const std::vector<double>& values, double& lowest, double& highest) {
  lowest = std::numeric_limits<double>::infinity();
  highest = -lowest;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  if (!(lowest <= highest)) {
    lowest = 0;
    highest = 1;
  } else if (lowest == highest) {
    const double pad = lowest != 0 ? std::fabs(lowest) / 2 : 1;
    lowest -= pad;
    highest += pad;
  }
}

}  // namespace

void CKrigingDlg::DrawMap(CDC* pDC, const CRect& area) const {
  pDC->SetBkMode(TRANSPARENT);
  const int line = DrawnLineHeight(*pDC);
  const bool kriged = m_view.property >= 0 && m_view.raster.geometry().cells() > 0;
  std::string title = "Kriging map, North up";
  if (kriged) {
    title = m_view.name.str() + (ShowsVariance() ? ": kriging variance" : ": kriged prediction") +
            ", North up";
  }
  pDC->TextOut(area.left + kDrawingMargin, area.top + 2, title.c_str());
  if (!kriged) return;

  const GridGeometry& grid = m_view.raster.geometry();
  const std::vector<double>& values =
      ShowsVariance() ? m_view.raster.Variances(0) : m_view.raster.Predictions(0);
  double lowest = 0, highest = 1;
  RangeOf(values, lowest, highest);
  const double xMin = grid.xMin, xMax = grid.xMin + static_cast<double>(grid.columns) * grid.cellX;
  const double yMin = grid.yMin, yMax = grid.yMax();
  const bool lonLat = m_frame.lonLat;
  const char* xTitle = lonLat ? "Longitude (deg)" : "x (m)";
  const char* yTitle = lonLat ? "Latitude (deg)" : "y (m)";

  // Under the title the y axis's title, above its ticks; under the map the
  // x axis; right of it the colour bar and its scale.
  const int yTitleTop = area.top + 2 + line + 2;
  const int top = yTitleTop + line + line / 2 + 2;
  const int height = std::max(10, area.bottom - RoomBelowAxis(*pDC) - top);
  const DrawnAxis roughBar(*pDC, lowest, highest, height, false);
  const int barRoom = kBarGap + kColourBarWidth + kTickLength + kTickGap +
                      roughBar.WidestText(*pDC) + kDrawingMargin;
  const DrawnAxis roughY(*pDC, yMin, yMax, height, false);
  const DrawnAxis roughX(*pDC, xMin, xMax, area.Width(), true);
  const int leftRoom = kDrawingMargin + std::max(roughY.WidestText(*pDC) + kTickGap + kTickLength,
                                                 roughX.WidestText(*pDC) / 2);
  const int width = std::max(10, area.Width() - leftRoom - barRoom);
  // A metre as long across as up: on longitude/latitude a degree of
  // longitude is cos(latitude) of one of latitude, taken at the middle.
  const double across =
      (xMax - xMin) * (lonLat ? std::cos((yMin + yMax) / 2 * std::numbers::pi / 180) : 1);
  const double up = yMax - yMin;
  int mapWidth = width, mapHeight = height;
  if (across * height > up * width) {
    mapHeight = std::max(10, Round(width * up / across));
  } else {
    mapWidth = std::max(10, Round(height * across / up));
  }
  const CRect map(area.left + leftRoom, top, area.left + leftRoom + mapWidth, top + mapHeight);
  const auto x = [&](double v) { return Round(map.left + (v - xMin) / (xMax - xMin) * mapWidth); };
  const auto y = [&](double v) { return Round(map.top + (yMax - v) / (yMax - yMin) * mapHeight); };

  // One fill per cell, its edges at the nearest pixels, or per pixel where
  // the cells are smaller (each pixel takes the cell at its middle), and
  // one for a run of a row's fills of the same colour; no fill where a
  // cell has no estimate.
  const int64_t unitsX = std::min<int64_t>(grid.columns, mapWidth);
  const int64_t unitsY = std::min<int64_t>(grid.rows, mapHeight);
  const auto edge = [](int64_t unit, int length, int64_t units) {
    return static_cast<int>((2 * unit * length + units) / (2 * units));
  };
  const auto columnOf = [&](int64_t i) { return (2 * i + 1) * grid.columns / (2 * unitsX); };
  const auto leftOf = [&](int64_t i) { return map.left + edge(i, mapWidth, unitsX); };
  for (int64_t j = 0; j < unitsY; ++j) {
    const int64_t row = (2 * j + 1) * grid.rows / (2 * unitsY);
    const int rowTop = map.top + edge(j, mapHeight, unitsY);
    const int rowBottom = map.top + edge(j + 1, mapHeight, unitsY);
    const auto colourAt = [&](int64_t i, Rgb& colour) {
      const double v = values[static_cast<size_t>(row * grid.columns + columnOf(i))];
      if (!std::isfinite(v)) return false;
      colour = ScaleColour((v - lowest) / (highest - lowest));
      return true;
    };
    Rgb colour{}, next{};
    for (int64_t i = 0; i < unitsX;) {
      if (!colourAt(i, colour)) {
        ++i;
        continue;
      }
      int64_t end = i + 1;
      while (end < unitsX && colourAt(end, next) && SameColour(next, colour)) ++end;
      CBrush brush(RGB(colour.red, colour.green, colour.blue));
      const CRect r(leftOf(i), rowTop, leftOf(end), rowBottom);
      pDC->FillRect(&r, &brush);
      i = end;
    }
  }

  CPen axisPen(PS_SOLID, 1, kAxisColour);
  CPen* oldPen = pDC->SelectObject(&axisPen);
  CBrush pointBrush(kPointColour);
  CBrush* oldBrush = pDC->SelectObject(&pointBrush);
  pDC->MoveTo(map.left, map.top);
  pDC->LineTo(map.right, map.top);
  pDC->LineTo(map.right, map.bottom);
  pDC->LineTo(map.left, map.bottom);
  pDC->LineTo(map.left, map.top);
  const DrawnAxis xAxis(*pDC, xMin, xMax, mapWidth, true);
  const DrawnAxis yAxis(*pDC, yMin, yMax, mapHeight, false);
  DrawTicksBelow(pDC, xAxis, x, map.bottom);
  DrawTicksLeft(pDC, yAxis, y, map.left);
  DrawAxisTitle(pDC, xTitle, map.left, map.right, map.bottom);
  pDC->TextOut(std::max(area.left + kDrawingMargin,
                        map.left - kTickLength - kTickGap - yAxis.WidestText(*pDC)),
               yTitleTop, yTitle);

  // The data points over the cells, one mark per pixel they fall on.
  std::vector<bool> marked(static_cast<size_t>(mapWidth + 1) * static_cast<size_t>(mapHeight + 1));
  for (size_t i = 0; i < m_view.pointX.size(); ++i) {
    const int px = x(m_view.pointX[i]), py = y(m_view.pointY[i]);
    if (px < map.left || px > map.right || py < map.top || py > map.bottom) continue;
    const size_t at = static_cast<size_t>(py - map.top) * static_cast<size_t>(mapWidth + 1) +
                      static_cast<size_t>(px - map.left);
    if (marked[at]) continue;
    marked[at] = true;
    pDC->Rectangle(px - 2, py - 2, px + 3, py + 3);
  }

  const DrawnAxis barScale(*pDC, lowest, highest, mapHeight, false);
  DrawColourBarWithTicks(pDC, map.right + kBarGap, map.bottom, mapHeight, barScale, lowest,
                         highest);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}
