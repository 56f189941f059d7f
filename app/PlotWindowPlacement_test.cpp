/*
 * Runs PlacePlotWindow over a table of main window and last placement pairs, with screen and plot
 * size held fixed, and compares each result as text.
 */
#include "app/PlotWindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Holds the size as well as the corner, so a placement that changed the width or height fails too.
std::string Text(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

TEST(PlotWindowPlacementTest, BesideTheMainWindowThenCascadedOnTheScreen) {
  const CRect screen(0, 0, 1920, 1040);
  // The furthest corner that fits is 1260,620 (1920 - 660, 1040 - 420), which is where windows
  // pushed back from the right or bottom edge end up.
  const CRect plot(0, 0, 660, 420);
  const struct {
    const char* what;
    CRect main;
    std::optional<CRect> last;
    // In the second case 1800 + 8 + 660 = 2468 passes 1920, so the left side is used: 1400 - 8 -
    // 660 = 732.
    const char* placed;
  } cases[] = {
      {"right of the main window", CRect(100, 50, 500, 350), std::nullopt, "508,50 660x420"},
      {"left when the right has no room", CRect(1400, 50, 1800, 350), std::nullopt,
       "732,50 660x420"},
      {"on the screen when neither side has room", CRect(600, 50, 1400, 350), std::nullopt,
       "1260,50 660x420"},
      {"not above the screen's top", CRect(100, -30, 500, 270), std::nullopt, "508,0 660x420"},
      {"not below the screen's bottom", CRect(100, 900, 500, 1200), std::nullopt,
       "508,620 660x420"},
      {"a step on from the last", CRect(100, 50, 500, 350), CRect(508, 50, 1168, 470),
       "536,78 660x420"},
      {"a step shifted up and left where it would leave the screen", CRect(100, 50, 500, 350),
       CRect(1250, 600, 1910, 1020), "1260,620 660x420"},
      {"a step along the bottom edge", CRect(1400, 700, 1800, 1000), CRect(732, 620, 1392, 1040),
       "760,620 660x420"},
      {"beside the main window again once no step is left", CRect(100, 50, 500, 350),
       CRect(1260, 620, 1920, 1040), "508,50 660x420"},
      {"beside the main window again after one on another screen", CRect(100, 50, 500, 350),
       CRect(2000, 50, 2660, 470), "508,50 660x420"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(PlacePlotWindow(c.main, plot, c.last, screen)), c.placed) << c.what;
  }
}

}  // namespace
