/*
 * Filters the events of the whole application while the object lives, and stops input aimed
 * outside one window and what it owns. Events of other types, such as paint and close, pass
 * through. A target is judged by its chain of parent widgets; a native window is first traced back
 * to its top-level widget.
 */
#include "platform/ui/OtherWindowsInputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// True when `widget` lies in `window` or in a window `window` owns.
bool InsideOrOwned(const QWidget* widget, const QWidget* window) {
  // The parent chain goes on across window borders, so a dialog parented to something inside the
  // window counts as owned.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == window) return true;
  }
  return false;
}

}  // namespace

OtherWindowsInputBlock::OtherWindowsInputBlock(QWidget* window) : window_(window) {
  if (qApp != nullptr) qApp->installEventFilter(this);
}

OtherWindowsInputBlock::~OtherWindowsInputBlock() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool OtherWindowsInputBlock::eventFilter(QObject* watched, QEvent* event) {
  // The guarded pointer turns null when the window is destroyed; from then on nothing is blocked.
  if (window_ == nullptr || !IsInput(event->type())) return false;
  if (auto* widget = qobject_cast<QWidget*>(watched)) return !InsideOrOwned(widget, window_);
  // Input reaches a widget's window first; the window's own widget decides.
  if (auto* window = qobject_cast<QWindow*>(watched); window != nullptr && window->isTopLevel()) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // Returning true stops the event. A native window that matches no top-level widget falls
      // through and keeps its input.
      if (top->windowHandle() == window) return !InsideOrOwned(top, window_);
    }
  }
  return false;
}
