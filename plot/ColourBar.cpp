/*
 * Paints the colour scale as stacked bands and maps values linearly onto the same height, so that
 * ticks line up with colours.
 */
#include "plot/ColourBar.h"

#include <cmath>

#include "platform/ui/DC.h"
#include "platform/ui/GdiObjects.h"
#include "plot/ColourScale.h"
#include "plot/DrawnAxis.h"

void DrawColourBar(CDC* dc, int left, int bottom, int height) {
  for (int s = 0; s < kColourBarSteps; ++s) {
    const Rgb colour = ScaleColour((s + 0.5) / kColourBarSteps);
    CBrush brush(RGB(colour.red, colour.green, colour.blue));
    // Neighbouring bands compute their common edge alike, so rounding leaves no gap: at height
    // 100, step 0 covers 0 to 3 and step 1 covers 3 to 6.
    const CRect r(left, bottom - (s + 1) * height / kColourBarSteps, left + kColourBarWidth,
                  bottom - s * height / kColourBarSteps);
    dc->FillRect(&r, &brush);
  }
}

void DrawColourBarWithTicks(CDC* dc, int left, int bottom, int height, const DrawnAxis& scale,
                            double lowest, double highest) {
  DrawColourBar(dc, left, bottom, height);
  // An empty range would divide by zero.
  const double span = highest > lowest ? highest - lowest : 1;
  DrawTicksRight(
      dc, scale,
      [&](double v) {
        return static_cast<int>(std::lround(bottom - (v - lowest) / span * height));
      },
      left + kColourBarWidth);
}
