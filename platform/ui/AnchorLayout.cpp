/*
 * Places each anchored control from its rectangle as laid out plus a share of the window's growth,
 * so rounding never adds up over repeated resizing. KeepLayout stores the size and rectangles that
 * the other two functions count from, so it has to run first. FollowWindowSize adds the shift for
 * the present size, and KeepControlPlace takes it off again.
 */
#include "platform/ui/AnchorLayout.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/WindowParts.h"

namespace {

bool Anchored(const ControlSlot& slot) { return slot.tmpl->anchors != ControlAnchors{}; }

// How far each edge of a control has moved from its layout, in pixels.
struct Edges {
  int left, top, right, bottom;
};

// The anchors' shares of the window's growth beyond its layout's size.
Edges Shift(const ControlAnchors& a, const QSize& layout, const QSize& client) {
  // A window smaller than its layout counts as no growth, so nothing shifts.
  const int dx = std::max(0, client.width() - layout.width());
  const int dy = std::max(0, client.height() - layout.height());
  // Rounds down to whole pixels: 50% of 61 is 30.
  const auto share = [](int growth, int percent) { return growth * percent / 100; };
  return {share(dx, a.left), share(dy, a.top), share(dx, a.right), share(dy, a.bottom)};
}

QRect Moved(const QRect& r, const Edges& by, int sign) {
  return QRect(QPoint(r.left() + sign * by.left, r.top() + sign * by.top),
               QPoint(r.right() + sign * by.right, r.bottom() + sign * by.bottom));
}

}  // namespace

void KeepLayout(WindowParts& parts, const QSize& client) {
  parts.layoutSize = client;
  for (ControlSlot& slot : parts.controls) slot.laidOut = slot.widget->geometry();
}

void FollowWindowSize(WindowParts& parts, const QSize& client) {
  if (parts.anchorHold > 0) return;
  for (ControlSlot& slot : parts.controls) {
    if (!Anchored(slot)) continue;
    const QRect placed =
        Moved(slot.laidOut, Shift(slot.tmpl->anchors, parts.layoutSize, client), 1);
    if (slot.widget->geometry() != placed) slot.widget->setGeometry(placed);
  }
}

// Placed at x 10 in a window 40 wider than its layout, a control with left anchor 100 is stored at
// -30; at a growth of 50 it then lands at 20.
void KeepControlPlace(const WindowParts& parts, ControlSlot& slot, const QSize& client) {
  slot.laidOut =
      Moved(slot.widget->geometry(), Shift(slot.tmpl->anchors, parts.layoutSize, client), -1);
}
