/*
 * Chooses an axis's round ticks from the pixels it has, measured in the surface's font, and places
 * its title under the tick texts.
 */
#include "plot/DrawnAxis.h"

#include <algorithm>

#include "plot/RoundTicks.h"

DrawnAxis::DrawnAxis(const CDC& dc, double lowest, double highest, int length, bool horizontal) {
  int room = 2 * DrawnLineHeight(dc);
  if (horizontal) {
    // The text width depends on the ticks and the ticks on the text width, so a first set, asked
    // for with 10, is measured. If its widest text is 38 pixels, room is 38 + 12 = 50, and a
    // length of 400 then asks for 400 / 50 + 1 = 9.
    const std::vector<double> rough = RoundTicks(lowest, highest, 10);
    const double roughStep = rough.size() > 1 ? rough[1] - rough[0] : 1;
    int widest = 0;
    for (double t : rough) widest = std::max(widest, DrawnTextWidth(dc, TickText(t, roughStep)));
    room = widest + 3 * kDrawingMargin;
  }
  ticks = RoundTicks(lowest, highest, std::max(2, length / std::max(1, room) + 1));
  if (ticks.size() > 1) step = ticks[1] - ticks[0];
}

std::string DrawnAxis::Text(double tick) const { return TickText(tick, step); }

int DrawnAxis::WidestText(const CDC& dc) const {
  int widest = 0;
  for (double t : ticks) widest = std::max(widest, DrawnTextWidth(dc, Text(t)));
  return widest;
}

void DrawAxisTitle(CDC* dc, const char* title, int left, int right, int y) {
  const int line = DrawnLineHeight(*dc);
  dc->TextOut((left + right - DrawnTextWidth(*dc, title)) / 2, y + kTickLength + 1 + line + 2,
              title);
}

int RoomBelowAxis(const CDC& dc) {
  return kTickLength + 1 + DrawnLineHeight(dc) + 2 + DrawnLineHeight(dc) + kDrawingMargin;
}
