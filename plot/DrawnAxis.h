// The axes of the drawings of the directions and kriging windows: ticks at
// round numbers (RoundTicks.h), as many as an axis's length has room for in
// the surface's font, their marks and texts, and an axis's title, laid out
// in client pixels from the sizes of the texts (CDC::GetTextExtent), so
// that a window and its pictures look alike.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/DC.h"

constexpr int kDrawingMargin = 4;  // pixels between a region's edge and what it holds
constexpr int kTickLength = 4;     // length of a tick mark
constexpr int kTickGap = 3;        // between a tick mark and its text

inline int DrawnTextWidth(const CDC& dc, const std::string& text) {
  return dc.GetTextExtent(text.c_str()).cx;
}
// The height of a line of text in the surface's font.
inline int DrawnLineHeight(const CDC& dc) { return dc.GetTextExtent("0").cy; }

// An axis from `lowest` to `highest` with ticks at round numbers, as many as
// its length has room for: horizontal ones a text's width and a little apart,
// vertical ones two lines apart.
struct DrawnAxis {
  std::vector<double> ticks;
  double step = 1;

  DrawnAxis(const CDC& dc, double lowest, double highest, int length, bool horizontal);

  std::string Text(double tick) const;
  int WidestText(const CDC& dc) const;
};

// Tick marks down from `y` at the x of each tick, their texts centred under
// them.
template <typename ToX>
void DrawTicksBelow(CDC* dc, const DrawnAxis& axis, ToX x, int y) {
  for (double t : axis.ticks) {
    const int at = x(t);
    dc->MoveTo(at, y);
    dc->LineTo(at, y + kTickLength);
    const std::string text = axis.Text(t);
    dc->TextOut(at - DrawnTextWidth(*dc, text) / 2, y + kTickLength + 1, text.c_str());
  }
}

// Tick marks left of `x` at the y of each tick, their texts right of them
// ending at the marks, centred on the tick.
template <typename ToY>
void DrawTicksLeft(CDC* dc, const DrawnAxis& axis, ToY y, int x) {
  const int line = DrawnLineHeight(*dc);
  for (double t : axis.ticks) {
    const int at = y(t);
    dc->MoveTo(x - kTickLength, at);
    dc->LineTo(x, at);
    const std::string text = axis.Text(t);
    dc->TextOut(x - kTickLength - kTickGap - DrawnTextWidth(*dc, text), at - line / 2,
                text.c_str());
  }
}

// The same on the right of `x` (a colour bar's scale).
template <typename ToY>
void DrawTicksRight(CDC* dc, const DrawnAxis& axis, ToY y, int x) {
  const int line = DrawnLineHeight(*dc);
  for (double t : axis.ticks) {
    const int at = y(t);
    dc->MoveTo(x, at);
    dc->LineTo(x + kTickLength, at);
    dc->TextOut(x + kTickLength + kTickGap, at - line / 2, axis.Text(t).c_str());
  }
}

// An axis's title, centred from `left` to `right` under the tick texts
// that DrawTicksBelow puts under `y`.
void DrawAxisTitle(CDC* dc, const char* title, int left, int right, int y);

// The pixels under an axis at `y` that its tick texts and title take.
int RoomBelowAxis(const CDC& dc);
