/*
 * Keeps the state behind a top-level window and turns Qt events on its widget into messages for
 * the CWnd it stands for. A control's signal or filtered event passes through Notify and becomes
 * WM_COMMAND; painting, closing and context menu requests go straight to the window's SendMessage.
 * The static WindowParts functions write the links inside a CWnd (widget, parent, parts) for the
 * layer. A dialog widget can outlive its CWnd, so the handlers test wnd_, which Detach clears,
 * before they use it.
 */
#include "platform/ui/WindowParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QResizeEvent>

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/NumberBalloon.h"
#include "platform/ui/RefusedFieldFocus.h"

// IDC_STATIC marks controls that cannot be addressed, so it never matches. If an id occurs twice,
// the first slot in template order wins.
ControlSlot* WindowParts::FindById(int id) {
  if (id == IDC_STATIC) return nullptr;
  for (ControlSlot& slot : controls) {
    if (slot.tmpl->id == id) return &slot;
  }
  return nullptr;
}

// Climbs from an inner widget, such as a list's viewport, to the control around it. The climb
// stops at the window, so the dialog widget itself gives null.
ControlSlot* WindowParts::FindByWidget(const QWidget* widget) {
  for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget()) {
    for (ControlSlot& slot : controls) {
      if (slot.widget == widget) return &slot;
    }
  }
  return nullptr;
}

void WindowParts::Attach(CWnd& wnd, std::unique_ptr<WindowParts> parts, QWidget* widget,
                         CWnd* parent, DWORD style) {
  wnd.m_parts = std::move(parts);
  wnd.m_pWidget = widget;
  wnd.m_pParentWnd = parent;
  wnd.m_dwStyle = style;
  wnd.m_bEnded = false;
}

// Fills in the control's side of the link; the slot's `bound` is left alone. m_parts is not set,
// which is how CWnd tells a control from a window.
void WindowParts::BindControl(CWnd& control, QWidget* widget, CWnd* dialog, int id, DWORD style) {
  control.m_pWidget = widget;
  control.m_pParentWnd = dialog;
  control.m_nID = id;
  control.m_dwStyle = style;
}

void WindowParts::Unbind(CWnd& control) {
  CWnd* dialog = control.m_pParentWnd;
  if (dialog != nullptr && dialog->m_parts) {
    for (ControlSlot& slot : dialog->m_parts->controls) {
      // The slot falls back to the layer's own CWnd, so GetDlgItem keeps working after a member is
      // unbound.
      if (slot.bound == &control) slot.bound = slot.own.get();
    }
  }
  control.m_pWidget = nullptr;
  control.m_pParentWnd = nullptr;
}

std::unique_ptr<WindowParts> WindowParts::Detach(CWnd& wnd) {
  wnd.m_pWidget = nullptr;
  return std::move(wnd.m_parts);
}

DialogWidget* DialogWidgetOf(const QWidget* widget) {
  // DialogWidget declares no Q_OBJECT, so qobject_cast could not tell it from other widgets.
  return widget ? dynamic_cast<DialogWidget*>(widget->window()) : nullptr;
}

DialogWidget::DialogWidget(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), wnd_(wnd) {
  InstallKeyRouter();
}

void DialogWidget::Detach() {
  if (wnd_ == nullptr) return;
  // Null when DestroyWindow has taken the parts away first; clearing wnd_ then silences the
  // controls by itself.
  if (WindowParts* parts = WindowParts::Of(*wnd_)) {
    for (const ControlSlot& slot : parts->controls) {
      QObject::disconnect(slot.widget, nullptr, this, nullptr);
      slot.widget->removeEventFilter(this);
    }
  }
  wnd_ = nullptr;
}

void DialogWidget::WatchControl(const ControlSlot& slot) {
  int id = slot.tmpl->id;
  if (id == IDC_STATIC) return;
  // Captures the id, not the slot, so the connection does not depend on where the slot is stored.
  auto notify = [this, id](UINT code) { return [this, id, code] { Notify(id, code); }; };
  switch (slot.tmpl->kind) {
    case ControlKind::kPushButton:
    case ControlKind::kRadioButton:
      connect(static_cast<QAbstractButton*>(slot.widget), &QAbstractButton::clicked, this,
              notify(BN_CLICKED));
      break;
    case ControlKind::kComboBox:
      // Qt emits activated for the user's choice, not for a selection made by code.
      connect(static_cast<QComboBox*>(slot.widget), &QComboBox::activated, this,
              notify(CBN_SELCHANGE));
      break;
    case ControlKind::kListBox:
      if (slot.tmpl->style & LBS_NOTIFY) {
        connect(static_cast<QListWidget*>(slot.widget), &QListWidget::itemSelectionChanged, this,
                notify(LBN_SELCHANGE));
      }
      break;
    case ControlKind::kEdit:
      slot.widget->installEventFilter(this);
      break;
    default:
      break;
  }
}

void DialogWidget::Notify(int id, UINT code) {
  if (wnd_ == nullptr) return;
  if (const WindowParts* parts = WindowParts::Of(*wnd_); parts && parts->notificationHold > 0) {
    return;
  }
  CWnd* control = wnd_->GetDlgItem(id);
  // Id 1005 with EN_KILLFOCUS packs to 0x020003ED. A non-null lParam marks a control's
  // notification, which SendMessage may drop.
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                      reinterpret_cast<LPARAM>(control));
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit == nullptr || wnd_ == nullptr) return false;
  const ControlSlot* slot = WindowParts::Of(*wnd_)->FindByWidget(edit);
  if (slot == nullptr) return false;
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A popup (the edit's own context menu) leaves the focus where it is.
    if (reason == Qt::PopupFocusReason) return false;
    // Qt has made the control that takes the focus the focus widget already.
    QPointer<QWidget> taker = QApplication::focusWidget();
    CWnd* wnd = wnd_;
    // The handler may refuse the field or destroy the window, so both are noted first. A count
    // going from 2 to 3 means a refusal; a changed wnd_ means the window has gone.
    const unsigned refusals = WindowParts::Of(*wnd)->refusals;
    Notify(slot->tmpl->id, EN_KILLFOCUS);
    // A click that took the focus from a field its kill-focus handler
    // refused must not act: the press that follows the focus change is
    // dropped.
    WindowParts* parts = wnd_ == wnd ? WindowParts::Of(*wnd) : nullptr;
    if (reason == Qt::MouseFocusReason && parts != nullptr && parts->refusals != refusals) {
      DropPressInProgress(taker);
    }
  } else if (event->type() == QEvent::KeyPress && (slot->tmpl->style & ES_NUMBER)) {
    auto* key = static_cast<QKeyEvent*>(event);
    QString text = key->text();
    // Arrow keys give no text and Backspace no printable one, so they pass, as do Ctrl and Alt
    // combinations.
    bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    HideNumberBalloon(edit);
    if (typed && !text.at(0).isDigit()) {  // not a digit: not taken, and the user is told
      ShowNumberBalloon(edit);
      return true;
    }
  }
  return false;
}

void DialogWidget::paintEvent(QPaintEvent* /*event*/) {
  if (wnd_ != nullptr) wnd_->SendMessage(WM_PAINT);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  // Closing is the window's decision (WM_CLOSE); the toolkit never closes it.
  event->ignore();
  if (wnd_ != nullptr) wnd_->SendMessage(WM_CLOSE);
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (wnd_ == nullptr) return;
  // wnd_ is set at construction but the parts come with Attach, so a resize may find none.
  if (WindowParts* parts = WindowParts::Of(*wnd_)) FollowWindowSize(*parts, size());
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (wnd_ == nullptr) return;
  CWnd* target = CWnd::FromWidget(childAt(event->pos()));
  if (target == nullptr) target = wnd_;
  QPoint global = event->globalPos();
  wnd_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target),
                      PointToLParam(CPoint{global.x(), global.y()}));
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  // The dialog keys are the key router's; nothing else happens here.
  event->ignore();
}
