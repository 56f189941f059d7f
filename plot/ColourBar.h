// The colour bar of a drawing that shows values as colours (ColourScale.h):
// the scale from its lowest colour at the bottom to its highest at the top,
// in 32 steps, with the values' ticks right of it.
#pragma once

#include "platform/ui/WinTypes.h"

class CDC;
struct DrawnAxis;

constexpr int kColourBarWidth = 12;  // pixels
constexpr int kColourBarSteps = 32;

// The bar over `height` pixels up from `bottom`, from `left`, one FillRect
// per step.
void DrawColourBar(CDC* dc, int left, int bottom, int height);

// The bar with the ticks of `scale` right of it, `lowest` at the bottom and
// `highest` at the top.
void DrawColourBarWithTicks(CDC* dc, int left, int bottom, int height, const DrawnAxis& scale,
                            double lowest, double highest);
