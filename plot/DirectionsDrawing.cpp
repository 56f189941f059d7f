// The drawing of the directions and map window: the semivariogram map, the
// directional semivariograms and the estimate, laid out in client pixels of
// their regions from the sizes of their texts, so that the window and its
// pictures (which draw the same calls at another resolution) look alike.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/directions/Directions.h"
#include "analysis/fit/AnisotropicModel.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObjects.h"
#include "plot/ColourBar.h"
#include "plot/ColourScale.h"
#include "plot/DirectionsDlg.h"

#include "analysis/directions/Directions.h"
#include "plot/DrawnAxis.h"

namespace {

constexpr COLORREF kAxisColour = RGB(0, 0, 0);
constexpr COLORREF kSillColour = RGB(150, 150, 150);
constexpr int kMargin = kDrawingMargin;
constexpr int kTick = kTickLength;
constexpr int kBarGap = 10;  // between the map and its colour bar
constexpr int kBarWidth = kColourBarWidth;
constexpr int kLegendGap = 8;  // between the plot and the legend, and its columns

using Axis = DrawnAxis;

int Round(double value) { return static_cast<int>(std::lround(value)); }

int TextWidth(const CDC& dc, const std::string& text) { return DrawnTextWidth(dc, text); }

// A property's relative semivariance in class k of a direction, or NaN when
// the class has no pair with both values.
double RelativeOf(const Semivariogram& result, int32_t k, int32_t p) {
  const int64_t pairs = result.ValuePairs(k, p);
  const double variance = result.variances()[static_cast<size_t>(p)];
  if (pairs == 0 || !(variance > 0)) return NAN;
  return result.Sum(k, p) / static_cast<double>(pairs) / 2 / variance;
}

}  // namespace

void CDirectionsDlg::DrawMap(CDC* pDC, const CRect& area) const {
  const SemivariogramMap& map = m_view.anisotropy.map;
  const int32_t k = map.layout().cellsPerAxis();
  const int p = m_nProperty;
  pDC->SetBkMode(TRANSPARENT);
  const int line = pDC->GetTextExtent("0").cy;
  pDC->TextOut(area.left + kMargin, area.top + 2, "Semivariogram map, North up");
  if (k == 0 || p >= map.properties()) return;
  const double variance = m_points->variances[static_cast<size_t>(p)];
  double largest = 0;
  for (int32_t cell = 0; cell < map.cells(); ++cell) {
    if (map.Pairs(cell, p) < kMinimumCellPairs || !(variance > 0)) continue;
    largest = std::max(largest, map.Semivariance(cell, p) / variance);
  }
  if (!(largest > 0)) largest = 1;

  // The square of the cells, with room left of it for the north axis, under
  // it for the east axis and its title, and right of it for the colour bar.
  const MapLayout& layout = map.layout();
  const double reach = layout.right();
  const int top = area.top + 2 + line + 6;
  const int below = RoomBelowAxis(*pDC);
  const int height = std::max(10, area.bottom - top - below);
  const Axis bar(*pDC, 0, largest, height, false);
  const int barRoom = kBarGap + kBarWidth + kTick + kTickGap +
                      std::max(bar.WidestText(*pDC), TextWidth(*pDC, "rel.")) + kMargin;
  const Axis roughNorth(*pDC, -reach, reach, height, false);
  const int leftRoom = kMargin + roughNorth.WidestText(*pDC) + kTickGap + kTick;
  const int side = std::max(10, std::min(area.Width() - leftRoom - barRoom, height));
  const int left = area.left + leftRoom;
  const CRect square(left, top, left + side, top + side);
  const Axis east(*pDC, -reach, reach, side, true);
  const Axis north(*pDC, -reach, reach, side, false);
  const double scale = side / (layout.right() - layout.left());
  const auto x = [&](double metres) { return Round(left + (metres - layout.left()) * scale); };
  const auto y = [&](double metres) { return Round(top + (layout.top() - metres) * scale); };

  for (int32_t row = 0; row < k; ++row) {
    for (int32_t column = 0; column < k; ++column) {
      const int32_t cell = row * k + column;
      if (map.Pairs(cell, p) < kMinimumCellPairs || !(variance > 0)) continue;
      const Rgb colour = ScaleColour(map.Semivariance(cell, p) / variance / largest);
      CBrush brush(RGB(colour.red, colour.green, colour.blue));
      const CRect r(left + column * side / k, top + row * side / k, left + (column + 1) * side / k,
                    top + (row + 1) * side / k);
      pDC->FillRect(&r, &brush);
    }
  }
  CPen axisPen(PS_SOLID, 1, kAxisColour);
  CPen* oldPen = pDC->SelectObject(&axisPen);
  CBrush* oldBrush = pDC->SelectObject(static_cast<CBrush*>(nullptr));
  pDC->MoveTo(square.left, square.top);
  pDC->LineTo(square.right, square.top);
  pDC->LineTo(square.right, square.bottom);
  pDC->LineTo(square.left, square.bottom);
  pDC->LineTo(square.left, square.top);
  // Axes in metres from the centre, East to the right and North up.
  DrawTicksBelow(pDC, east, x, square.bottom);
  DrawTicksLeft(pDC, north, y, square.left);
  DrawAxisTitle(pDC, "East (m)", square.left, square.right, square.bottom);

  // The estimated major axis and the range ellipse, in map metres.
  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
  if (p < static_cast<int>(estimates.size()) &&
      HasEstimate(estimates[static_cast<size_t>(p)].estimate)) {
    const AnisotropicModel& m = estimates[static_cast<size_t>(p)].estimate.model;
    const double theta = m.azimuth * std::numbers::pi / 180;
    const double major = MajorRange(m);
    const double minor = MinorRange(m);
    // East and north of a point u along the major axis and v across it.
    const auto at = [&](double u, double v) {
      const double eastward = u * std::sin(theta) + v * std::cos(theta);
      const double northward = u * std::cos(theta) - v * std::sin(theta);
      return CPoint{x(eastward), y(northward)};
    };
    CPen ellipsePen(PS_SOLID, 2, RGB(255, 255, 255));
    pDC->SelectObject(&ellipsePen);
    const CPoint from = at(-major, 0);
    const CPoint to = at(major, 0);
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(to.x, to.y);
    constexpr int kSegments = 72;
    for (int s = 0; s <= kSegments; ++s) {
      const double angle = 2 * std::numbers::pi * s / kSegments;
      const CPoint point = at(major * std::cos(angle), minor * std::sin(angle));
      if (s == 0) {
        pDC->MoveTo(point.x, point.y);
      } else {
        pDC->LineTo(point.x, point.y);
      }
    }
    pDC->SelectObject(&axisPen);
  }

  // The colour bar: semivariance / sample variance from 0 to the largest.
  const int barLeft = square.right + kBarGap;
  const Axis barScale(*pDC, 0, largest, side, false);
  DrawColourBarWithTicks(pDC, barLeft, square.bottom, side, barScale, 0, largest);
  pDC->TextOut(barLeft, square.bottom + kTick + 1, "rel.");
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CDirectionsDlg::DrawSeries(CDC* pDC, const CRect& area) const {
  const int p = m_nProperty;
  pDC->SetBkMode(TRANSPARENT);
  const int line = pDC->GetTextExtent("0").cy;
  pDC->TextOut(area.left + kMargin, area.top + 2, "Directional semivariograms");
  if (m_view.directional.empty() || p >= m_view.directional.front().properties()) return;
  const double maxDistance = m_rule.maxDistance;
  double largest = 1.2;
  for (const Semivariogram& result : m_view.directional) {
    for (int32_t c = 0; c < result.classes(); ++c) {
      const double relative = RelativeOf(result, c, p);
      if (std::isfinite(relative)) largest = std::max(largest, relative * 1.1);
    }
  }

  // The legend right of the plot, one row per direction, in as many
  // columns as the plot's height needs.
  const int top = area.top + 2 + line + 6;
  const int bottom = area.bottom - RoomBelowAxis(*pDC);
  const int swatch = std::max(4, line - 4);
  const int row = line + 2;
  const int count = static_cast<int>(m_view.azimuths.size());
  // Azimuths that print alike get the digits that tell them apart, as their
  // files do.
  std::vector<std::string> names = AzimuthLabels(m_view.azimuths);
  int widestName = 0;
  for (std::string& name : names) {
    name += " deg";
    widestName = std::max(widestName, TextWidth(*pDC, name));
  }
  const int rows = std::max(1, std::min(count, (bottom - top) / row));
  const int columns = (count + rows - 1) / rows;
  const int entry = swatch + 4 + widestName;
  const int legendWidth = columns * entry + (columns - 1) * kLegendGap;

  const Axis roughValues(*pDC, 0, largest, bottom - top, false);
  const CRect plot(area.left + kMargin + roughValues.WidestText(*pDC) + kTickGap + kTick, top,
                   area.right - kMargin - legendWidth - kLegendGap, bottom);
  if (plot.Width() < 10 || plot.Height() < 10) return;
  const Axis distances(*pDC, 0, maxDistance, plot.Width(), true);
  const Axis values(*pDC, 0, largest, plot.Height(), false);
  const auto x = [&](double lag) {
    return Round(plot.left + lag / std::max(maxDistance, 1e-300) * plot.Width());
  };
  const auto y = [&](double relative) {
    return Round(plot.bottom - relative / largest * plot.Height());
  };
  CPen axisPen(PS_SOLID, 1, kAxisColour);
  CPen* oldPen = pDC->SelectObject(&axisPen);
  CBrush* oldBrush = pDC->SelectObject(static_cast<CBrush*>(nullptr));
  pDC->MoveTo(plot.left, plot.top);
  pDC->LineTo(plot.left, plot.bottom);
  pDC->LineTo(plot.right, plot.bottom);
  DrawTicksBelow(pDC, distances, x, plot.bottom);
  DrawTicksLeft(pDC, values, y, plot.left);
  DrawAxisTitle(pDC, "Distance (m)", plot.left, plot.right, plot.bottom);
  // The sill of the relative scale: the sample variance.
  CPen sillPen(PS_DASH, 1, kSillColour);
  pDC->SelectObject(&sillPen);
  pDC->MoveTo(plot.left, y(1));
  pDC->LineTo(plot.right, y(1));

  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
  const bool curves = p < static_cast<int>(estimates.size()) &&
                      HasEstimate(estimates[static_cast<size_t>(p)].estimate);
  const double variance = m_points->variances[static_cast<size_t>(p)];
  for (size_t d = 0; d < m_view.directional.size(); ++d) {
    const Semivariogram& result = m_view.directional[d];
    const COLORREF colour = SeriesColour(static_cast<int>(d));
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    bool started = false;
    CPoint last;
    for (int32_t c = 0; c < result.classes(); ++c) {
      const double relative = RelativeOf(result, c, p);
      if (!std::isfinite(relative)) continue;
      const CPoint point{x(c * result.rule().interval), y(relative)};
      pDC->Rectangle(point.x - 2, point.y - 2, point.x + 3, point.y + 3);
      if (started) {
        pDC->MoveTo(last.x, last.y);
        pDC->LineTo(point.x, point.y);
      }
      started = true;
      last = point;
    }
    if (curves && variance > 0) {
      const NestedModel& m = estimates[static_cast<size_t>(p)].estimate.nested;
      CPen curvePen(PS_DOT, 1, colour);
      pDC->SelectObject(&curvePen);
      constexpr int kSteps = 60;
      const double theta = m_view.azimuths[d] * std::numbers::pi / 180;
      for (int s = 0; s <= kSteps; ++s) {
        const double lag = maxDistance * s / kSteps;
        const double value =
            NestedValue(m, lag * std::sin(theta), lag * std::cos(theta)) / variance;
        const double relative = std::min(largest, value);
        if (s == 0) {
          pDC->MoveTo(x(lag), y(relative));
        } else {
          pDC->LineTo(x(lag), y(relative));
        }
      }
      pDC->SelectObject(&pen);
    }
    // The legend: the direction's swatch, centred on its azimuth's line.
    const int column = static_cast<int>(d) / rows;
    const int left = plot.right + kLegendGap + column * (entry + kLegendGap);
    const int rowTop = plot.top + (static_cast<int>(d) % rows) * row;
    const int swatchTop = rowTop + (line - swatch) / 2;
    const CRect box(left, swatchTop, left + swatch, swatchTop + swatch);
    pDC->FillRect(&box, &brush);
    pDC->TextOut(left + swatch + 4, rowTop, names[d].c_str());
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

std::vector<CString> CDirectionsDlg::EstimateLines(const CDC& dc, int width) const {
  // Words as far as the width goes, a word wider than it on a line of its own.
  std::vector<CString> lines;
  std::string current;
  const std::string text = EstimateText().str();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const std::string longer = current.empty() ? word : current + " " + word;
    if (current.empty() || TextWidth(dc, longer) <= width) {
      current = longer;
    } else {
      lines.emplace_back(current);
      current = word;
    }
  }
  if (!current.empty()) lines.emplace_back(current);
  return lines;
}

void CDirectionsDlg::DrawEstimate(CDC* pDC, const CRect& area) const {
  pDC->SetBkMode(TRANSPARENT);
  const int line = pDC->GetTextExtent("0").cy;
  int top = area.top;
  for (const CString& text : EstimateLines(*pDC, area.Width())) {
    pDC->TextOut(area.left, top, text);
    top += line;
  }
}
