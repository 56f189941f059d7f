// Anchored controls of a resizable dialog, resized as the user resizes it.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <map>
#include <string>

#include "platform/ui/Dialog.h"

namespace {

enum { kFixed = 1, kGrowing, kCorner, kLeftHalf, kRightHalf, kArea };

std::string Text(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height());
}

class AnchorLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmpl_.cx = 200;
    tmpl_.cy = 120;
    tmpl_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    tmpl_.controls = {
        {kFixed, ControlKind::kPushButton, "Fixed", 5, 5, 40, 14, WS_VISIBLE | WS_TABSTOP},
        {kGrowing, ControlKind::kListBox, "", 5, 25, 60, 60, WS_VISIBLE | WS_TABSTOP, 0,
         kAnchorGrow},
        {kCorner, ControlKind::kPushButton, "Corner", 150, 100, 40, 14, WS_VISIBLE | WS_TABSTOP, 0,
         kAnchorLowerRight},
        // Two regions that share the width the window gains.
        {kLeftHalf, ControlKind::kDrawingArea, "", 70, 25, 60, 60, 0, 0, {0, 0, 50, 100}},
        {kRightHalf,
         ControlKind::kDrawingArea,
         "",
         135,
         25,
         60,
         60,
         WS_VISIBLE,
         0,
         {50, 0, 100, 100}},
    };
    ASSERT_TRUE(dlg_.Create(tmpl_));
    dlg_.ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.GetWidget()));
    for (int id : {kFixed, kGrowing, kCorner, kLeftHalf, kRightHalf}) built_[id] = Rect(id);
  }
  void TearDown() override { dlg_.DestroyWindow(); }

  CRect Rect(int id) {
    CRect r;
    dlg_.GetDlgItem(id)->GetWindowRect(&r);
    dlg_.ScreenToClient(&r);
    return r;
  }
  static CRect Moved(const CRect& r, int left, int top, int right, int bottom) {
    return CRect(r.left + left, r.top + top, r.right + right, r.bottom + bottom);
  }
  // The user drags the window's edges.
  void ResizeBy(int dx, int dy) {
    QWidget* window = dlg_.GetWidget();
    window->resize(window->width() + dx, window->height() + dy);
    QTest::qWait(10);
  }

  DialogTemplate tmpl_;
  CDialog dlg_{DialogTemplate()};
  std::map<int, CRect> built_;
};

TEST_F(AnchorLayoutTest, ControlsFollowTheEdgesTheirAnchorsName) {
  // A drawing area never shows and takes no focus, whatever its style.
  for (int id : {kLeftHalf, kRightHalf}) {
    EXPECT_FALSE(dlg_.GetDlgItem(id)->IsWindowVisible()) << id;
    EXPECT_EQ(dlg_.GetDlgItem(id)->GetWidget()->focusPolicy(), Qt::NoFocus) << id;
  }

  const struct {
    const char* what;
    int dx, dy;
    CRect fixed, growing, corner, left, right;
  } cases[] = {
      {"wider and taller", 60, 40, built_[kFixed], Moved(built_[kGrowing], 0, 0, 60, 40),
       Moved(built_[kCorner], 60, 40, 60, 40), Moved(built_[kLeftHalf], 0, 0, 30, 40),
       Moved(built_[kRightHalf], 30, 0, 60, 40)},
      // An odd growth: the left half takes the lesser share.
      {"wider by 61", 61, 0, built_[kFixed], Moved(built_[kGrowing], 0, 0, 61, 0),
       Moved(built_[kCorner], 61, 0, 61, 0), Moved(built_[kLeftHalf], 0, 0, 30, 0),
       Moved(built_[kRightHalf], 30, 0, 61, 0)},
      {"back at its size", 0, 0, built_[kFixed], built_[kGrowing], built_[kCorner],
       built_[kLeftHalf], built_[kRightHalf]},
  };
  const QSize built = dlg_.GetWidget()->size();
  for (const auto& c : cases) {
    dlg_.GetWidget()->resize(built.width() + c.dx, built.height() + c.dy);
    QTest::qWait(10);
    EXPECT_EQ(Text(Rect(kFixed)), Text(c.fixed)) << c.what;
    EXPECT_EQ(Text(Rect(kGrowing)), Text(c.growing)) << c.what;
    EXPECT_EQ(Text(Rect(kCorner)), Text(c.corner)) << c.what;
    EXPECT_EQ(Text(Rect(kLeftHalf)), Text(c.left)) << c.what;
    EXPECT_EQ(Text(Rect(kRightHalf)), Text(c.right)) << c.what;
  }
}

// Resized by the program (MoveWindow, frame included) the controls follow
// as they do for the user, also while the window is hidden.
TEST_F(AnchorLayoutTest, MoveWindowOfTheDialogMovesTheAnchoredControls) {
  dlg_.ShowWindow(SW_HIDE);
  CRect window;
  dlg_.GetWindowRect(&window);
  const CRect larger(window.left, window.top, window.right + 30, window.bottom + 20);
  dlg_.MoveWindow(&larger);
  EXPECT_EQ(Text(Rect(kCorner)), Text(Moved(built_[kCorner], 30, 20, 30, 20)));
  EXPECT_EQ(Text(Rect(kGrowing)), Text(Moved(built_[kGrowing], 0, 0, 30, 20)));
}

// A control the program moves keeps its new place and follows the window
// from there; a window laid out anew at a larger size keeps its controls
// where they are and anchors them from that size on.
TEST_F(AnchorLayoutTest, PlacesTheProgramGivesAreKept) {
  ResizeBy(40, 0);
  const CRect placed(10, 90, 60, 104);
  dlg_.GetDlgItem(kCorner)->MoveWindow(&placed);
  ResizeBy(10, 0);
  EXPECT_EQ(Text(Rect(kCorner)), Text(Moved(placed, 10, 0, 10, 0)));
  ResizeBy(-50, 0);
  EXPECT_EQ(Text(Rect(kCorner)), Text(Moved(placed, -40, 0, -40, 0)));

  CRect window;
  dlg_.GetWindowRect(&window);
  const CRect laidOut(window.left, window.top, window.right + 50, window.bottom + 30);
  const CRect growingBefore = Rect(kGrowing);
  dlg_.MoveWindowAsLaidOut(&laidOut);
  QTest::qWait(10);
  EXPECT_EQ(Text(Rect(kGrowing)), Text(growingBefore));
  ResizeBy(20, 10);
  EXPECT_EQ(Text(Rect(kGrowing)), Text(Moved(growingBefore, 0, 0, 20, 10)));
  // Smaller than its layout, the window leaves its controls as laid out.
  ResizeBy(-40, -20);
  EXPECT_EQ(Text(Rect(kGrowing)), Text(growingBefore));
}

}  // namespace
