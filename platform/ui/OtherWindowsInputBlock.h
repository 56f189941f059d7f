// OtherWindowsInputBlock: while it exists, the user's input (mouse buttons,
// wheel, keys, shortcuts, context menus, touch) reaches only `window` and
// the windows it owns. Unlike a modal window it leaves the desktop's close
// requests to the other windows alone: Qt drops a close request to a window
// that a modal window blocks, so a window that must hear its close box while
// a dialog of its own runs needs this instead of modality.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class OtherWindowsInputBlock : public QObject {
 public:
  explicit OtherWindowsInputBlock(QWidget* window);
  ~OtherWindowsInputBlock() override;

  OtherWindowsInputBlock(const OtherWindowsInputBlock&) = delete;
  OtherWindowsInputBlock& operator=(const OtherWindowsInputBlock&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
};
