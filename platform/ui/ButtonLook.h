// Inside the layer only: how buttons look where the toolkit's style falls
// short. It draws no frame around a flat push button (BS_FLAT, the tool
// buttons that show an icon), so their focus would not show; and a disabled
// icon may look much like the enabled one.

// The widget of a flat push button: draws a frame while it has the focus.
#pragma once

#include <QPushButton>

class FlatButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The icon of a button, with a disabled look that differs clearly from the
// enabled one: grey and faded.
QIcon ButtonIcon(const QIcon& icon);
