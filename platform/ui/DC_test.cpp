/*
 * Checks the base drawing surface without painting anything. The mapping tests set origins and
 * extents, convert points with LPtoDP and compare whole pixels, covering flipped axes, both map
 * modes, refused extents and clamping. The remaining tests cover the default state, the hand-over
 * of selected objects, and the rule that a pen, brush or font is created once until it is deleted.
 */
#include "platform/ui/DC.h"

#include <gtest/gtest.h>

TEST(DCTest, AnisotropicMappingPerAxis) {
  // The plot's mapping: a 100 x 50 logical box, y upward, onto the control
  // rectangle (120, 30) - (492, 288).
  CDC dc;
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetViewportExt(372, 258);
  dc.SetViewportOrg(120, 288);
  // The negative height turns the y axis over: logical y = 50 gives 288 + 50 * 258 / -50 = 30, the
  // top edge.
  dc.SetWindowExt(100, -50);
  dc.SetWindowOrg(0, 0);
  // Results round to the nearest pixel in both directions: (-10, -5) maps to 82.8 and 313.8, hence
  // 83 and 314.
  struct Case {
    CPoint logical;
    CPoint device;
  } cases[] = {
      {{0, 0}, {120, 288}},       // lower left corner
      {{100, 50}, {492, 30}},     // upper right corner
      {{50, 25}, {306, 159}},     // centre
      {{11, 10}, {161, 236}},     // 160.92, 236.4
      {{-10, -5}, {83, 314}},     // outside the box: no clipping
      {{100, 100}, {492, -228}},  // above the box
  };
  for (const Case& c : cases) {
    CPoint p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.device) << c.logical.x << ", " << c.logical.y;
  }
  EXPECT_EQ(dc.GetWindowExt(), (CSize{100, -50}));
}

TEST(DCTest, WindowOriginShiftsLogicalSpace) {
  CDC dc;
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowOrg(10, 20);
  dc.SetWindowExt(2, 4);
  dc.SetViewportExt(6, -8);
  dc.SetViewportOrg(100, 200);
  // Each step in x is 6 / 2 = 3 pixels and each step in y is -8 / 4 = -2, counted from (10, 20).
  // So (11, 21) lands on (103, 198).
  CPoint p[] = {{10, 20}, {12, 24}, {11, 21}};
  dc.LPtoDP(p, 3);
  EXPECT_EQ(p[0], (CPoint{100, 200}));
  EXPECT_EQ(p[1], (CPoint{106, 192}));
  EXPECT_EQ(p[2], (CPoint{103, 198}));
}

TEST(DCTest, TextModeIgnoresExtentsButKeepsOrigins) {
  CDC dc;
  EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_TEXT);  // the default
  // Both extent calls are refused in MM_TEXT, while the origin below is accepted and shifts (10,
  // 10) by (5, 7).
  dc.SetWindowExt(100, -50);
  dc.SetViewportExt(3, 3);
  dc.SetViewportOrg(5, 7);
  EXPECT_EQ(dc.GetWindowExt(), (CSize{1, 1}));
  CPoint p{10, 10};
  dc.LPtoDP(&p);
  EXPECT_EQ(p, (CPoint{15, 17}));

  // Leaving the anisotropic mode returns to one-to-one extents.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(100, -50);
  EXPECT_EQ(dc.GetWindowExt(), (CSize{100, -50}));
  EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetWindowExt(), (CSize{1, 1}));
}

TEST(DCTest, ZeroExtentIsRefusedAndHugeValuesAreClamped) {
  CDC dc;
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(1000, 1000);
  // One zero component refuses the pair, so the 5 is not stored either.
  EXPECT_EQ(dc.SetWindowExt(0, 5), (CSize{1, 1}));
  EXPECT_EQ(dc.GetWindowExt(), (CSize{1, 1}));
  // The first point scales to 2e12 in size, far beyond int, and stops at the limit with its sign
  // kept. The second shows that ordinary values are unaffected.
  CPoint p[] = {{2000000000, -2000000000}, {-7, 3}};
  dc.LPtoDP(p, 2);
  EXPECT_EQ(p[0], (CPoint{CDC::kMaxDeviceCoord, -CDC::kMaxDeviceCoord}));
  EXPECT_EQ(p[1], (CPoint{-7000, 3000}));
}

TEST(DCTest, NewSurfaceDefaults) {
  CDC dc;
  EXPECT_EQ(dc.GetCurrentPen(), (PenParams{PS_SOLID, 0, RGB(0, 0, 0)}));
  EXPECT_EQ(dc.GetCurrentBrush(), (BrushParams{BS_SOLID, 0, RGB(255, 255, 255)}));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
}

TEST(DCTest, SelectObjectReturnsThePreviousObject) {
  CDC dc;
  CPen red(PS_DOT, 0, RGB(255, 0, 0));
  CPen grey(PS_DASH, 0, RGB(200, 200, 200));
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(dc.SelectObject(&grey), &red);
  EXPECT_EQ(dc.GetCurrentPen(), grey.GetParams());
  // The default pen goes back in through the pointer saved at the first selection, the usual way
  // to restore a surface.
  EXPECT_EQ(dc.SelectObject(stock), &grey);
  EXPECT_EQ(dc.GetCurrentPen(), (PenParams{PS_SOLID, 0, RGB(0, 0, 0)}));

  // A pen that was never created is refused, and the parameters in use stay those of the default
  // pen.
  CPen never;
  EXPECT_EQ(dc.SelectObject(&never), nullptr);
  EXPECT_EQ(dc.GetCurrentPen(), (PenParams{PS_SOLID, 0, RGB(0, 0, 0)}));

  CFont font;
  ASSERT_TRUE(font.CreateFont(3, 0, 2700, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_SWISS, "Arial"));
  CFont* stockFont = dc.SelectObject(&font);
  ASSERT_NE(stockFont, nullptr);
  // The surface keeps the parameters, not a reference to the object.
  font.DeleteObject();
  EXPECT_EQ(dc.GetCurrentFont().escapement, 2700);
  EXPECT_EQ(dc.GetCurrentFont().face, "Arial");
}

TEST(DCTest, ObjectsAreCreatedOnce) {
  CBrush brush;
  EXPECT_FALSE(brush.IsCreated());
  EXPECT_TRUE(brush.CreateHatchBrush(HS_BDIAGONAL, RGB(0, 10, 0)));
  // A second create fails while the object exists and leaves the hatch parameters alone. After
  // DeleteObject the same variable can be created again as another kind.
  EXPECT_FALSE(brush.CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_EQ(brush.GetParams(), (BrushParams{BS_HATCHED, HS_BDIAGONAL, RGB(0, 10, 0)}));
  EXPECT_TRUE(brush.DeleteObject());
  EXPECT_FALSE(brush.DeleteObject());
  EXPECT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_EQ(brush.GetParams(), (BrushParams{BS_SOLID, 0, RGB(1, 2, 3)}));
}
