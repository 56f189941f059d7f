// Where a new plot window goes: beside the main window rather than over it,
// so that the main window's buttons stay reachable, each further one a step
// down and to the right of the last (cascaded), and always on the screen.
#pragma once

#include <optional>

#include "platform/ui/WinTypes.h"

// The offset between cascaded windows, pixels.
inline constexpr int kPlotCascadeStep = 28;
// The gap between the main window and the first plot window, pixels.
inline constexpr int kPlotWindowGap = 8;

// The screen rectangle (frame included) for a plot window of `size` (only
// its width and height count). The first goes to the right of `main`, top
// edges aligned, or to its left when the right has no room; the next ones
// (`last` the one placed before) a cascade step further, starting over
// beside the main window once a step would leave `workArea`. The result is
// moved into `workArea` as far as it fits (its top left corner first).
CRect PlacePlotWindow(const CRect& main, const CRect& size, const std::optional<CRect>& last,
                      const CRect& workArea);
