#include "platform/ui/ControlTextFit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <map>

#include "platform/ui/WindowParts.h"

namespace {

enum class Growth { kRightFirst, kLeftFirst, kBothWays };

Growth GrowthOf(const ControlSlot& slot) {
  switch (slot.tmpl->kind) {
    case ControlKind::kRadioButton:
      return Growth::kRightFirst;
    case ControlKind::kStatic:
      if ((slot.tmpl->style & 0x1F) == SS_RIGHT) return Growth::kLeftFirst;
      return Growth::kRightFirst;
    default:
      return Growth::kBothWays;
  }
}

bool Framed(const DialogControl& c) {
  return (c.style & WS_BORDER) || (c.exStyle & WS_EX_STATICEDGE);
}

int MissingButtonWidth(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QRadioButton*>(button)) {
    contents = QStyle::SE_RadioButtonContents;
  } else if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->isFlat()) {
    option.features |= QStyleOptionButton::Flat;
  }
  const int room = button->style()->subElementRect(contents, &option, button).width();
  const int text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text()).width();
  return std::max(0, text - room);
}

// The room left of and right of `r` up to the nearest obstacle among the
// visible controls other than `self`, kept `clearance` away: a control beside
// it (overlapping it vertically), the frame that encloses it, the window
// edge.
struct Room {
  int left;
  int right;
};

Room RoomAround(const std::vector<ControlSlot>& controls, const ControlSlot& self, const QRect& r,
                const QRect& client, int clearance) {
  int leftLimit = client.left() + clearance;
  int rightLimit = client.left() + client.width() - clearance;
  for (const ControlSlot& other : controls) {
    if (&other == &self || !(other.tmpl->style & WS_VISIBLE)) continue;
    const QRect g = other.widget->geometry();
    const int gRight = g.x() + g.width();
    if (other.tmpl->kind == ControlKind::kGroupBox) {
      if (g.contains(r)) {
        leftLimit = std::max(leftLimit, g.x() + clearance);
        rightLimit = std::min(rightLimit, gRight - clearance);
      }
      continue;
    }
    const bool beside = g.y() < r.y() + r.height() && r.y() < g.y() + g.height();
    if (!beside) continue;
    if (g.x() >= r.x() + r.width()) rightLimit = std::min(rightLimit, g.x() - clearance);
    if (gRight <= r.x()) leftLimit = std::max(leftLimit, gRight + clearance);
  }
  return {std::max(0, r.x() - leftLimit), std::max(0, rightLimit - (r.x() + r.width()))};
}

// Grows `r` by `missing` pixels: to the side `growth` prefers first (half to
// each for both ways), as far as the room goes, then the other way; what
// still misses goes to the preferred side.
QRect Grown(const QRect& r, int missing, Growth growth, Room room) {
  int left = 0;
  int right = 0;
  switch (growth) {
    case Growth::kRightFirst:
      right = std::min(missing, room.right);
      left = std::min(missing - right, room.left);
      right = missing - left;
      break;
    case Growth::kLeftFirst:
      left = std::min(missing, room.left);
      right = std::min(missing - left, room.right);
      left = missing - right;
      break;
    case Growth::kBothWays:
      right = std::min((missing + 1) / 2, room.right);
      left = std::min(missing - right, room.left);
      right = missing - left;
      break;
  }
  return r.adjusted(-left, 0, right, 0);
}

// How much wider the control of `slot` must be for its whole text to show;
// 0 when it fits or has no text of its own (edits, lists, framed statics
// whose text the program sets).
int MissingTextWidth(const ControlSlot& slot) {
  if (const auto* label = qobject_cast<const QLabel*>(slot.widget)) {
    if (Framed(*slot.tmpl) || label->text().isEmpty()) return 0;
    // One pixel more, as the label needs beside its text.
    const int text = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 1;
    return std::max(0, text - label->width());
  }
  const auto* button = qobject_cast<const QAbstractButton*>(slot.widget);
  if (button == nullptr || button->text().isEmpty()) return 0;
  return MissingButtonWidth(button);
}

}  // namespace

void FitControlTexts(std::vector<ControlSlot>& controls, const QRect& client, int clearance) {
  std::vector<int> templateLeft;
  for (const ControlSlot& slot : controls) templateLeft.push_back(slot.widget->x());
  // How far each radio group's left edge has to move.
  std::map<const QButtonGroup*, int> groupShift;
  for (ControlSlot& slot : controls) {
    const int missing = MissingTextWidth(slot);
    if (missing == 0) continue;
    const QRect r = slot.widget->geometry();
    Room room = RoomAround(controls, slot, r, client, clearance);
    if (room.left + room.right < missing) room = RoomAround(controls, slot, r, client, 1);
    const QRect grown = Grown(r, missing, GrowthOf(slot), room);
    slot.widget->setGeometry(grown);
    if (slot.radioGroup != nullptr) {
      int& shift = groupShift[slot.radioGroup];
      shift = std::max(shift, r.x() - grown.x());
    }
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    auto found = groupShift.find(controls[i].radioGroup);
    if (controls[i].radioGroup == nullptr || found == groupShift.end()) continue;
    // The button keeps its right edge, and so comes no nearer to anything
    // there.
    QWidget* widget = controls[i].widget;
    const int left = templateLeft[i] - found->second;
    if (widget->x() > left) {
      widget->setGeometry(widget->geometry().adjusted(left - widget->x(), 0, 0, 0));
    }
  }
}
