// The close request a desktop sends when the user clicks a window's close
// box. QWidget::close() and QWindow::close() skip what such a request goes
// through (a request to a window that a modal window blocks is dropped), so
// tests of the close box send this one instead.
#pragma once

#include <QWidget>
#include <QWindow>

// The toolkit's entry for window system events, as its platform plugins call
// it (libQt6Gui exports it; the header is not installed with the public
// ones). Only the one function used here is declared.
class QWindowSystemInterface {
 public:
  struct SynchronousDelivery {};
  template <typename Delivery>
  static bool handleCloseEvent(QWindow* window);
};

// Delivers a desktop's close request to `window` as the platform plugin
// does, and returns whether the window accepted it.
inline bool SendDesktopCloseRequest(QWidget* window) {
  QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  if (handle == nullptr) return false;
  return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
      handle);
}
