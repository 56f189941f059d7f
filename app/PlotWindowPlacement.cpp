/*
 * Works out a plot window's rectangle from plain rectangles alone and keeps no state: the caller
 * hands the previous placement back as `last`, and both the first position and a cascaded one pass
 * through Clamped.
 */
#include "app/PlotWindowPlacement.h"

#include <algorithm>

namespace {

CRect At(int left, int top, const CRect& size) {
  return CRect(left, top, left + size.Width(), top + size.Height());
}

bool CornerInside(const CRect& r, const CRect& area) {
  return r.left >= area.left && r.top >= area.top && r.left < area.right && r.top < area.bottom;
}

// Moved into `area` as far as it fits; the top left corner wins.
CRect Clamped(CRect r, const CRect& area) {
  // The outer max is applied last, so a window wider than the area starts at area.left and
  // overhangs on the right.
  const int left = std::max(area.left, std::min(r.left, area.right - r.Width()));
  const int top = std::max(area.top, std::min(r.top, area.bottom - r.Height()));
  return At(left, top, r);
}

CRect BesideMain(const CRect& main, const CRect& size, const CRect& workArea) {
  const CRect right = At(main.right + kPlotWindowGap, main.top, size);
  if (right.right <= workArea.right) return right;
  const CRect left = At(main.left - kPlotWindowGap - size.Width(), main.top, size);
  if (left.left >= workArea.left) return left;
  return right;  // no room on either side: as far right as the screen allows
}

}  // namespace

CRect PlacePlotWindow(const CRect& main, const CRect& size, const std::optional<CRect>& last,
                      const CRect& workArea) {
  const CRect first = Clamped(BesideMain(main, size, workArea), workArea);
  if (!last || !CornerInside(*last, workArea)) return first;
  const CRect next =
      Clamped(At(last->left + kPlotCascadeStep, last->top + kPlotCascadeStep, size), workArea);
  // Clamping undid the whole step: with 660x420 on 1920x1040, 1260,620 steps to 1288,648 and comes
  // back to 1260,620.
  if (next.left == last->left && next.top == last->top) return first;
  return next;
}
