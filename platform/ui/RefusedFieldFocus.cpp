#include "platform/ui/RefusedFieldFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "platform/ui/WindowParts.h"

namespace {

void FocusField(QWidget* field, bool selectText) {
  // A field that kept the focus through the change has been told it lost
  // it (its cursor stopped blinking): it gets the focus anew.
  if (field->hasFocus()) field->clearFocus();
  field->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field); edit && selectText) edit->selectAll();
}

// Swallows one mouse press on its target while installed.
class PressDropper : public QObject {
 public:
  using QObject::QObject;

  void Arm(QWidget* target) {
    if (m_target.isNull()) qApp->installEventFilter(this);
    m_target = target;
    const unsigned arming = ++m_nArming;
    QTimer::singleShot(0, this, [this, arming] {
      if (arming == m_nArming) Disarm();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || m_target.isNull() ||
        (widget != m_target && !m_target->isAncestorOf(widget))) {
      return false;
    }
    Disarm();
    return true;
  }

 private:
  void Disarm() {
    if (!m_target.isNull()) qApp->removeEventFilter(this);
    m_target.clear();
  }

  QPointer<QWidget> m_target;
  unsigned m_nArming = 0;  // a later arming outlives the earlier one's turn
};

}  // namespace

void ReturnFocusToRefusedField(CWnd& dialog, QWidget* field, bool selectText) {
  WindowParts* parts = WindowParts::Of(dialog);
  if (parts == nullptr || field == nullptr) return;
  ++parts->refusals;
  ++parts->notificationHold;
  FocusField(field, selectText);
  --parts->notificationHold;

  QPointer<QWidget> guard(field);
  CWnd* wnd = &dialog;
  QTimer::singleShot(0, field, [guard, wnd, selectText] {
    // The window may have gone, and another taken its place in memory.
    if (guard.isNull() || CWnd::FromWidget(guard->window()) != wnd) return;
    WindowParts* parts = WindowParts::Of(*wnd);
    if (parts == nullptr || !guard->isVisible() || !guard->isEnabled()) return;
    ++parts->notificationHold;
    if (!guard->window()->isActiveWindow()) guard->window()->activateWindow();
    FocusField(guard, selectText);
    --parts->notificationHold;
  });
}

void DropPressInProgress(QWidget* target) {
  static QPointer<PressDropper> dropper;
  if (dropper.isNull()) dropper = new PressDropper(qApp);
  if (target != nullptr) dropper->Arm(target);
}
