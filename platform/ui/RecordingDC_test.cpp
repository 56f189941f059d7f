/*
 * Checks the recorder by comparing its whole call list with an expected one, by making calls that
 * must leave the list empty, and by printing single entries. The comparison covers order as well
 * as arguments, so an added, missing or swapped call fails it.
 */
#include "platform/ui/RecordingDC.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RecordingDCTest, StoresEveryCallWithItsLogicalArguments) {
  CRecordingDC dc;
  CPen pen(PS_DOT, 0, RGB(255, 0, 0));
  CBrush hatch(HS_BDIAGONAL, RGB(0, 10, 0));
  CFont font;
  font.CreateFont(2, 0, 350, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");

  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetViewportExt(372, 258);
  dc.SetViewportOrg(120, 288);
  dc.SetWindowExt(100, -50);
  dc.SetWindowOrg(0, 0);
  // The extents come back from the base class as 100 and -50, so this records {0, 0, 100, 50} and
  // shows that SetWindowExt was forwarded too.
  dc.Rectangle(0, 0, dc.GetWindowExt().cx, -dc.GetWindowExt().cy);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(0, 10);
  dc.LineTo(100, 10);
  CRect bar(7, 0, 12, 25);
  dc.FillRect(&bar, &hatch);
  // Restoring the old pen is a selection as well and is recorded with the default pen's
  // parameters, {PS_SOLID, 0, 0}.
  dc.SelectObject(old);
  dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = dc.SelectObject(&font);
  dc.TextOut(11, 0, "100");
  dc.SelectObject(oldFont);

  const std::vector<DrawCall> expected = {
      {"SetMapMode", {MM_ANISOTROPIC}, ""},
      {"SetViewportExt", {372, 258}, ""},
      {"SetViewportOrg", {120, 288}, ""},
      {"SetWindowExt", {100, -50}, ""},
      {"SetWindowOrg", {0, 0}, ""},
      {"Rectangle", {0, 0, 100, 50}, ""},
      {"SelectPen", {PS_DOT, 0, 0x0000FF}, ""},
      {"MoveTo", {0, 10}, ""},
      {"LineTo", {100, 10}, ""},
      {"FillRect", {7, 0, 12, 25, BS_HATCHED, HS_BDIAGONAL, 0x000A00}, ""},
      {"SelectPen", {PS_SOLID, 0, 0}, ""},
      {"SetBkMode", {TRANSPARENT}, ""},
      {"SelectFont", {2, 0, 350, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0x20}, "Arial"},
      {"TextOut", {11, 0}, "100"},
      {"SelectFont", {0, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x20}, ""},
  };
  EXPECT_EQ(dc.GetCalls(), expected);
}

TEST(RecordingDCTest, FailedSelectionsAndFillsWithoutABrushAreNotRecorded) {
  CRecordingDC dc;
  // Never created, so selecting it returns null.
  CPen never;
  EXPECT_EQ(dc.SelectObject(&never), nullptr);
  CRect r(0, 0, 1, 1);
  CBrush deleted(RGB(1, 2, 3));
  // The brush was valid until here; FillRect must notice that it no longer is.
  deleted.DeleteObject();
  dc.FillRect(&r, &deleted);
  EXPECT_TRUE(dc.GetCalls().empty());
}

TEST(RecordingDCTest, PrintsCallsReadably) {
  EXPECT_EQ(ToString(DrawCall{"LineTo", {88, 50}, ""}), "LineTo(88, 50)");
  EXPECT_EQ(ToString(DrawCall{"TextOut", {45, 35}, "DALK PLOT"}), "TextOut(45, 35, \"DALK PLOT\")");
  // Empty text still prints its quotes for TextOut, unlike the LineTo case above.
  EXPECT_EQ(ToString(DrawCall{"TextOut", {0, 0}, ""}), "TextOut(0, 0, \"\")");
}
