/*
 * Implements windows and controls alike on top of a QWidget pointer. A CWnd with m_parts is a
 * top-level window, while one with a widget but no parts is a control whose widget belongs to its
 * dialog. Without a widget, the geometry and state calls do nothing or give FALSE or an empty
 * value. Messages enter at SendMessage, are looked up in the window's message map, for WM_COMMAND
 * also in the application's, and otherwise end in DefWindowProc. DestroyWindow separates the CWnd
 * from its widget before the widget is deleted, and the order of its steps matters.
 */
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <algorithm>

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Icon.h"
#include "platform/ui/UiResponder.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowParts.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_parts) {
    CWnd::DestroyWindow();  // PostNcDestroy is the base one by now
  } else if (m_pWidget != nullptr && m_pParentWnd != nullptr) {
    // A control object that dies before its dialog hands the slot back and leaves the widget
    // showing, unlike DestroyWindow, which hides it.
    WindowParts::Unbind(*this);
  }
}

QWidget* CWnd::GetWidget() const { return m_pWidget; }

CWnd* CWnd::FromWidget(const QWidget* widget) {
  DialogWidget* dialog = DialogWidgetOf(widget);
  if (dialog == nullptr || dialog->Wnd() == nullptr) return nullptr;
  WindowParts* parts = WindowParts::Of(*dialog->Wnd());
  if (parts != nullptr && widget != dialog) {
    if (ControlSlot* slot = parts->FindByWidget(widget)) {
      // A control without an id has no CWnd, so the search falls through and the dialog answers
      // for it.
      if (slot->bound != nullptr) return slot->bound;
    }
  }
  return dialog->Wnd();
}

CWnd* CWnd::GetDlgItem(int nID) const {
  if (!m_parts) return nullptr;
  ControlSlot* slot = m_parts->FindById(nID);
  return slot ? slot->bound : nullptr;
}

namespace {

// Margins between the frame and the client area: a client at (108, 131) in a frame at (100, 100)
// gives left 8 and top 31. QRect::right() and bottom() are one less than the true edge, but that
// cancels out in the differences.
QMargins FrameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

// The frame the desktop puts around a top-level window. It is known once
// the window shows; before, the window is taken to get the frame of the
// window that owns it, or else of another shown window, so that frame
// rectangles place a window the same before and after it shows.
QMargins FrameMargins(const QWidget* window) {
  const QMargins own = FrameOf(window);
  // A visible window's own answer stands even when it is zero; a hidden one without margins goes
  // on to borrow them.
  if (!own.isNull() || window->isVisible()) return own;
  if (const QWidget* owner = window->parentWidget(); owner != nullptr) {
    const QMargins owners = FrameOf(owner->window());
    if (!owners.isNull()) return owners;
  }
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other->isVisible() && !FrameOf(other).isNull()) return FrameOf(other);
  }
  return own;
}

}  // namespace

void CWnd::GetWindowRect(CRect* lpRect) const {
  if (lpRect == nullptr) return;
  if (m_pWidget == nullptr) {
    *lpRect = CRect();
    return;
  }
  // Windows are measured with their frame, controls without. A 400 x 300 client at (108, 131) with
  // margins 8, 31, 8, 8 gives (100, 100, 516, 439). Right and bottom are computed from the width
  // and height because they lie just past the last pixel, where QRect::right() would be one short.
  QRect r = m_pWidget->isWindow() ? m_pWidget->geometry().marginsAdded(FrameMargins(m_pWidget))
                                  : QRect(m_pWidget->mapToGlobal(QPoint(0, 0)), m_pWidget->size());
  *lpRect = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

void CWnd::GetClientRect(CRect* lpRect) const {
  if (lpRect == nullptr) return;
  *lpRect = m_pWidget ? CRect(0, 0, m_pWidget->width(), m_pWidget->height()) : CRect();
}

// Without a widget the point is left as it was, still in screen coordinates.
void CWnd::ScreenToClient(CPoint* lpPoint) const {
  if (lpPoint == nullptr || m_pWidget == nullptr) return;
  QPoint origin = m_pWidget->mapToGlobal(QPoint(0, 0));
  lpPoint->x -= origin.x();
  lpPoint->y -= origin.y();
}

void CWnd::ScreenToClient(CRect* lpRect) const {
  if (lpRect == nullptr || m_pWidget == nullptr) return;
  QPoint origin = m_pWidget->mapToGlobal(QPoint(0, 0));
  *lpRect = CRect(lpRect->left - origin.x(), lpRect->top - origin.y(), lpRect->right - origin.x(),
                  lpRect->bottom - origin.y());
}

// A control's rectangle is in its dialog's client coordinates; a window's is in screen coordinates
// and includes the frame, matching GetWindowRect.
void CWnd::MoveWindow(const CRect* lpRect, BOOL /*bRepaint*/) {
  if (lpRect == nullptr || m_pWidget == nullptr) return;
  if (!m_pWidget->isWindow()) {
    m_pWidget->setGeometry(lpRect->left, lpRect->top, lpRect->Width(), lpRect->Height());
    WindowParts* parts = m_pParentWnd != nullptr ? m_pParentWnd->m_parts.get() : nullptr;
    if (ControlSlot* slot = parts != nullptr ? parts->FindByWidget(m_pWidget) : nullptr) {
      KeepControlPlace(*parts, *slot, m_pParentWnd->m_pWidget->size());
    }
    return;
  }
  // Qt sizes the client area, so the frame is taken off: 416 x 339 with margins 8, 31, 8, 8 leaves
  // 400 x 300.
  const QMargins frame = FrameMargins(m_pWidget);
  const QSize size(lpRect->Width() - frame.left() - frame.right(),
                   lpRect->Height() - frame.top() - frame.bottom());
  // A dialog keeps the fixed size its template gave it, now the new one.
  if (m_pWidget->minimumSize() == m_pWidget->maximumSize()) {
    m_pWidget->setFixedSize(size);
  } else {
    m_pWidget->resize(size);
  }
  // For a top-level widget, move() places the frame's corner, so no margins are added here.
  m_pWidget->move(lpRect->left, lpRect->top);
  // A hidden window hears of its new size only once it shows.
  if (m_parts) FollowWindowSize(*m_parts, m_pWidget->size());
}

// Returns whether the window was disabled before, not whether the call worked; FALSE also stands
// for no widget.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  if (m_pWidget == nullptr) return FALSE;
  BOOL wasDisabled = !m_pWidget->isEnabled();
  m_pWidget->setEnabled(bEnable != FALSE);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget != nullptr && m_pWidget->isEnabled(); }

BOOL CWnd::ShowWindow(int nCmdShow) {
  if (m_pWidget == nullptr) return FALSE;
  BOOL wasVisible = m_pWidget->isVisible();
  // A window shown again takes control notifications once more; SendMessage drops them while
  // m_bEnded is set.
  if (nCmdShow != SW_HIDE) m_bEnded = false;
  switch (nCmdShow) {
    case SW_HIDE:
      m_pWidget->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      m_pWidget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      m_pWidget->showMaximized();
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      if (m_pWidget->isWindow()) {
        m_pWidget->showNormal();
        m_pWidget->activateWindow();
      } else {
        m_pWidget->show();
      }
      break;
    default:
      m_pWidget->show();
      break;
  }
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget != nullptr && m_pWidget->isVisible(); }

BOOL CWnd::IsIconic() const { return m_pWidget != nullptr && m_pWidget->isMinimized(); }

BOOL CWnd::DestroyWindow() {
  if (m_pWidget == nullptr) return FALSE;
  // Set before anything closes, so that notifications caused on the way, such as a kill-focus when
  // owned windows go, do not reach the handlers.
  m_bEnded = true;
  if (!m_parts) {  // a control: its dialog keeps the widget
    m_pWidget->hide();
    WindowParts::Unbind(*this);
    return TRUE;
  }
  // Owned windows go first; each may delete itself in PostNcDestroy.
  std::vector<CWnd*> owned = m_parts->owned;
  // Walks a copy, because each window destroyed here erases itself from this window's `owned`
  // list.
  for (CWnd* wnd : owned) wnd->DestroyWindow();
  if (m_pParentWnd != nullptr && m_pParentWnd->m_parts) {
    std::erase(m_pParentWnd->m_parts->owned, this);
  }
  auto* widget = static_cast<DialogWidget*>(m_pWidget);
  // Leaves m_pWidget and m_parts null, so a nested DestroyWindow returns FALSE at once. The local
  // pointer keeps the slots alive for the steps below.
  std::unique_ptr<WindowParts> parts = WindowParts::Detach(*this);
  for (ControlSlot& slot : parts->controls) {
    // Members bound by data exchange outlive the slots, so their widget pointers are cleared here.
    // The slots' own CWnds go with the parts.
    if (slot.bound != nullptr && slot.bound != slot.own.get()) WindowParts::Unbind(*slot.bound);
  }
  // Cut before hiding, so that events raised by hide() find no CWnd to call.
  widget->Detach();
  widget->hide();
  // The widget may be in the middle of handling the event that led here.
  widget->deleteLater();
  // The controls' own CWnds are deleted here, and their destructors still read this window through
  // m_pParentWnd. This must therefore come before PostNcDestroy, which may delete the object;
  // after that call no member may be touched.
  parts.reset();
  PostNcDestroy();
  return TRUE;
}

void CWnd::InvalidateRect(const CRect* lpRect, BOOL /*bErase*/) {
  if (m_pWidget == nullptr) return;
  if (lpRect == nullptr) {
    // update() only schedules the painting, so WM_PAINT is not sent during this call.
    m_pWidget->update();
  } else {
    m_pWidget->update(QRect(lpRect->left, lpRect->top, lpRect->Width(), lpRect->Height()));
  }
}

void CWnd::SetWindowText(const char* lpszString) {
  if (m_pWidget == nullptr) return;
  // Null text counts as empty and clears the widget.
  QString text = ToQString(lpszString);
  QWidget* w = m_pWidget;
  if (w->isWindow()) {
    w->setWindowTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // A button with BS_ICON shows a picture, so its text is left alone.
    if (!(m_dwStyle & BS_ICON)) button->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A drop-down list that cannot be edited ignores the text; its selection does not change.
    if (combo->isEditable()) combo->setEditText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(text);
  }
}

static QString WidgetText(const QWidget* w) {
  if (w->isWindow()) return w->windowTitle();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  // Works for every combo box, editable or not, so text read here cannot always be written back
  // with SetWindowText.
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return plain->toPlainText();
  return QString();
}

void CWnd::GetWindowText(CString& rString) const {
  rString = m_pWidget ? FromQString(WidgetText(m_pWidget)) : CString();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  if (!m_parts) return nullptr;
  HICON& slot = bBigIcon ? m_parts->bigIcon : m_parts->smallIcon;
  HICON previous = slot;
  slot = hIcon;
  // Qt takes one window icon, so the big one wins and the small one shows only while no big one is
  // set. The return value is the previous icon of the requested size.
  HICON shown = m_parts->bigIcon ? m_parts->bigIcon : m_parts->smallIcon;
  m_pWidget->setWindowIcon(shown ? shown->icon : QIcon());
  return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  if (!m_parts) return nullptr;
  return bBigIcon ? m_parts->bigIcon : m_parts->smallIcon;
}

CMenu* CWnd::GetSystemMenu(BOOL /*bRevert*/) {
  if (!m_parts || !(m_dwStyle & WS_SYSMENU)) return nullptr;
  // Built on the first call and kept with the window, so items the caller appends are still there
  // next time.
  if (!m_parts->systemMenu) {
    m_parts->systemMenu = std::make_unique<CMenu>();
    if (m_dwStyle & WS_MINIMIZEBOX)
      m_parts->systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    m_parts->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  }
  return m_parts->systemMenu.get();
}

void CWnd::ShowSystemMenu(CPoint screenPoint) {
  CMenu* menu = GetSystemMenu(FALSE);
  if (menu == nullptr) return;
  UINT id =
      static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD, screenPoint.x, screenPoint.y, this));
  // Zero means the menu was dismissed. The command may destroy the window, so nothing follows it.
  if (id != 0) SendMessage(WM_SYSCOMMAND, id, 0);
}

CWnd* CWnd::GetFocus() { return FromWidget(QApplication::focusWidget()); }

int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType) {
  MessageBoxRequest request;
  request.text = lpszText;
  request.caption = lpszCaption ? CString(lpszCaption) : AfxGetAppName();
  request.type = nType;
  request.owner = this;
  return GetUiResponder().ShowMessageBox(request);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // Filling controls can raise their notifications, and SendMessage drops those while the depth is
  // positive. A counter lets exchanges nest: when an inner one ends, the depth goes from 2 to 1
  // and the outer one stays covered.
  ++m_nExchangeDepth;
  DoDataExchange(&dx);
  --m_nExchangeDepth;
  return dx.HasFailed() ? FALSE : TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  UINT code = 0;
  int id = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
    id = static_cast<int>(LOWORD(wParam));
    bool fromControl = lParam != 0;
    // Commands with no control behind them (lParam 0) still pass during an exchange or after the
    // window has ended.
    if (fromControl && (m_nExchangeDepth > 0 || m_bEnded)) return 0;
  }
  if (const MessageMapEntry* entry = FindMessageEntry(message, code, id)) {
    return entry->handler(this, wParam, lParam);
  }
  // Commands the window does not handle go to the application, whose handler then receives the
  // application object as its target.
  if (message == WM_COMMAND && AfxGetApp() != nullptr) {
    if (const MessageMapEntry* entry = AfxGetApp()->FindMessageEntry(message, code, id)) {
      return entry->handler(AfxGetApp(), wParam, lParam);
    }
  }
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pWidget == nullptr) return FALSE;
  // A destroyed window's widget may linger until its deferred deletion, so
  // the call checks that the widget still stands for this window.
  QPointer<QWidget> widget = m_pWidget;
  QMetaObject::invokeMethod(
      m_pWidget,
      [this, widget, message, wParam, lParam] {
        // `this` is compared as an address before it is used, so a CWnd deleted in the meantime is
        // not touched. Whatever lParam points to must last until the event loop runs this call.
        if (widget && FromWidget(widget) == this) SendMessage(message, wParam, lParam);
      },
      Qt::QueuedConnection);
  return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // May delete this object through PostNcDestroy, so the function returns without touching
      // members.
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      if (m_pWidget == nullptr) return 0;
      // The low four bits are free for other use: 0xF063 is still SC_CLOSE. Ids that match no
      // case, such as an application's own menu items, do nothing here.
      switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_CLOSE:
          // Sent as a message, not destroyed directly, so that the window's own WM_CLOSE handler
          // can decide.
          SendMessage(WM_CLOSE);
          break;
        case SC_MINIMIZE:
          m_pWidget->showMinimized();
          break;
        case SC_MAXIMIZE:
          m_pWidget->showMaximized();
          break;
        case SC_RESTORE:
          m_pWidget->showNormal();
          break;
      }
      return 0;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(GetIcon(TRUE));
    case WM_CONTEXTMENU:
      // The default context menu is the system menu; a window without WS_SYSMENU shows none.
      ShowSystemMenu(LParamToPoint(lParam));
      return 0;
    default:
      return 0;
  }
}

void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

// The base handlers call DefWindowProc directly. Going through SendMessage would find the derived
// handler that called them and recurse without end.
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

HCURSOR CWnd::OnQueryDragIcon() {
  return reinterpret_cast<HCURSOR>(DefWindowProc(WM_QUERYDRAGICON, 0, 0));
}

HBRUSH CWnd::OnCtlColor(CDC* /*pDC*/, CWnd* /*pWnd*/, UINT /*nCtlColor*/) { return nullptr; }

void CWnd::OnContextMenu(CWnd* pWnd, CPoint screenPoint) {
  DefWindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd), PointToLParam(screenPoint));
}
