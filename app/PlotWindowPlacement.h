// Where a new plot window goes: beside the main window rather than over it,
// so that the main window's buttons stay reachable, each further one a step
// down and to the right of the last (cascaded), and always wholly on the
// screen.
#pragma once

#include <optional>

#include "platform/ui/WinTypes.h"

// The offset between cascaded windows, pixels.
inline constexpr int kPlotCascadeStep = 28;
// The gap between the main window and the first plot window, pixels.
inline constexpr int kPlotWindowGap = 8;

// The screen rectangle (frame included) for a plot window of `size` (only
// its width and height count), inside `workArea` as far as it fits (its
// top left corner first). The first goes to the right of `main`, top edges
// aligned, or to its left when the right has no room. Each next one (`last`
// the one placed before) goes a cascade step further, shifted up or left
// where the step would leave `workArea`; once no step is left there, or
// when `last` is on another screen, it starts over beside the main window.
CRect PlacePlotWindow(const CRect& main, const CRect& size, const std::optional<CRect>& last,
                      const CRect& workArea);
