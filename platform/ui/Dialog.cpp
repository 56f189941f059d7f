/*
 * Runs template-built dialogs, either in a nested event loop or modelessly, and gives them their
 * keyboard handling. Both ways go through CreateWindowFromTemplate, which builds the window and
 * calls OnInitDialog before anything is shown. Buttons, Enter, Escape and closing all become
 * WM_COMMAND messages, which the message map leads to OnOK or OnCancel and from there to
 * EndDialog. EndDialog records the result and the ended flag, which DoModal and Create check
 * because a dialog may end before it is ever shown.
 */
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/OtherWindowsInputBlock.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowParts.h"

namespace {

// A static inside a function is built on first use, so the observer can be set even while other
// globals are still being initialised.
ModalObserver& Observer() {
  static ModalObserver observer;
  return observer;
}

bool IsTabStop(const ControlSlot& slot, const QWidget* window) {
  // Visibility is asked relative to the window, because the first focus is given while the window
  // itself is still hidden.
  return (slot.tmpl->style & WS_TABSTOP) && slot.widget->isVisibleTo(window) &&
         slot.widget->isEnabled();
}

// Focus as the dialog gives it: an edit's whole text gets selected.
void FocusControl(QWidget* widget, Qt::FocusReason reason) {
  widget->setFocus(reason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

}  // namespace

ModalObserver SetModalObserver(ModalObserver observer) {
  ModalObserver previous = std::move(Observer());
  Observer() = std::move(observer);
  return previous;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(const DialogTemplate& tmpl, CWnd* pParent)
    : m_template(std::make_unique<DialogTemplate>(tmpl)), m_pOwner(pParent) {}

// Only the id is stored; an unknown one shows up as a failure when the window is created.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParent) : m_nIDTemplate(nIDTemplate), m_pOwner(pParent) {}

CDialog::~CDialog() {
  // The window must go while m_template still exists, since it points into it.
  if (GetWidget() != nullptr) DestroyWindow();
}

BOOL CDialog::CreateWindowFromTemplate(CWnd* pOwner) {
  if (GetWidget() != nullptr) return FALSE;
  if (!m_template) {
    const DialogTemplate* registered = FindDialogTemplate(m_nIDTemplate);
    if (registered == nullptr) return FALSE;
    // The window keeps pointers into its template: hold a copy of our own.
    m_template = std::make_unique<DialogTemplate>(*registered);
  }
  // Cleared before OnInitDialog runs, which may already call EndDialog.
  m_bEnded = false;
  BuildDialogWindow(*this, *m_template, pOwner);
  // When OnInitDialog returns FALSE, the focus is left where it put it.
  if (OnInitDialog()) NextDlgCtrl();
  return TRUE;
}

int CDialog::DoModal() {
  CWnd* owner = m_pOwner;
  // The main window is the default owner, unless this dialog is the main window and would own
  // itself.
  if (owner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this) {
    owner = AfxGetApp()->m_pMainWnd;
  }
  if (owner != nullptr && owner->GetWidget() == nullptr) owner = nullptr;
  // A dialog object can be run again, so an earlier result must not survive if the window goes
  // without EndDialog.
  m_nModalResult = -1;
  // Activation goes back to where it was once the dialog has gone.
  QPointer<QWidget> previouslyActive = QApplication::activeWindow();
  if (!CreateWindowFromTemplate(owner)) return -1;
  QWidget* window = GetWidget();
  // A dialog ended in OnInitDialog is never shown; it is destroyed below and its result returned.
  if (!m_bEnded) {
    QEventLoop loop;
    m_pLoop = &loop;
    m_bModalLoop = true;
    // Either modal, or only shut off from the other windows' input so that
    // they still hear the desktop's close requests.
    std::unique_ptr<OtherWindowsInputBlock> inputBlock;
    if (m_bOthersHearCloseRequests) {
      inputBlock = std::make_unique<OtherWindowsInputBlock>(window);
    } else {
      window->setWindowModality(Qt::ApplicationModal);
    }
    window->show();
    window->activateWindow();
    // The observer acts as the user would: once the window is active (the
    // activation arrives through the event loop), or after a second anyway.
    QTimer poll;
    QElapsedTimer waited;
    if (Observer()) {
      waited.start();
      // The timer and clock are captured by reference and outlive the loop. With the window as
      // context, the connection ends when the window is destroyed.
      QObject::connect(&poll, &QTimer::timeout, window, [this, window, &poll, &waited] {
        if (!window->isActiveWindow() && waited.elapsed() < 1000) return;
        // Stopped first, because the observer may open another modal dialog, whose loop would let
        // this timer fire again.
        poll.stop();
        ModalObserver observer = Observer();  // a copy: it may be replaced meanwhile
        if (observer && m_bModalLoop && !m_bEnded) observer(*this);
      });
      poll.start(5);
    }
    // Showing the window can run handlers that end the dialog. An exit sent before exec has no
    // effect, so entering the loop then would wait for an end that has already happened.
    if (!m_bEnded) loop.exec();
    m_bModalLoop = false;
    // The loop is a local of this block; DestroyWindow below would otherwise call exit on a dead
    // object.
    m_pLoop = nullptr;
  }
  DestroyWindow();
  if (previouslyActive && previouslyActive->isVisible()) previouslyActive->activateWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  if (GetWidget() != nullptr) return FALSE;
  // A template already held under this id is used again without asking the registry.
  if (!m_template || m_template->id != nIDTemplate) {
    const DialogTemplate* registered = FindDialogTemplate(nIDTemplate);
    if (registered == nullptr) return FALSE;
    m_template = std::make_unique<DialogTemplate>(*registered);
  }
  return Create(*m_template, pParentWnd);
}

BOOL CDialog::Create(const DialogTemplate& tmpl, CWnd* pParentWnd) {
  if (GetWidget() != nullptr) return FALSE;
  // The overload above passes the held template itself, which needs no second copy.
  if (&tmpl != m_template.get()) m_template = std::make_unique<DialogTemplate>(tmpl);
  CWnd* owner = pParentWnd ? pParentWnd : m_pOwner;
  if (!CreateWindowFromTemplate(owner)) return FALSE;
  if ((m_template->style & WS_VISIBLE) && !m_bEnded) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDialog::DestroyWindow() {
  if (m_pLoop != nullptr) static_cast<QEventLoop*>(m_pLoop)->exit(m_nModalResult);
  return CWnd::DestroyWindow();
}

void CDialog::EndDialog(int nResult) {
  // The result is stored before the loop is told to exit, as DoModal returns this member and not
  // the value of exec. Without a loop the window is only hidden and still exists.
  m_nModalResult = nResult;
  m_bEnded = true;
  if (m_pLoop != nullptr) {
    static_cast<QEventLoop*>(m_pLoop)->exit(nResult);
  } else if (GetWidget() != nullptr) {
    GetWidget()->hide();
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A field that fails its check keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // Closing takes the same route as the Cancel button, so an override of OnCancel covers both.
    return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  WindowParts* parts = WindowParts::Of(*this);
  if (parts == nullptr || pMsg->message != WM_KEYDOWN) return FALSE;
  // GetKeyState sets the high bit of its short result while a key is down, which makes it
  // negative.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (pMsg->wParam) {
    case VK_TAB:
      if (ctrl) return FALSE;
      MoveFocus(
          pMsg->hwnd && pMsg->hwnd != this ? pMsg->hwnd->GetWidget() : QApplication::focusWidget(),
          !shift);
      return TRUE;
    case VK_RETURN: {
      // The focused push button, else the default push button, else IDOK.
      const ControlSlot* target = nullptr;
      if (pMsg->hwnd != nullptr && pMsg->hwnd != this) {
        const ControlSlot* focused = parts->FindByWidget(pMsg->hwnd->GetWidget());
        if (focused && focused->tmpl->kind == ControlKind::kPushButton) target = focused;
      }
      for (const ControlSlot& slot : parts->controls) {
        if (target != nullptr) break;
        // The low four bits of a button's style hold its type; the other bits are independent
        // flags.
        if (slot.tmpl->kind == ControlKind::kPushButton &&
            (slot.tmpl->style & 0x0F) == BS_DEFPUSHBUTTON) {
          target = &slot;
        }
      }
      if (target == nullptr) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      } else if (target->widget->isEnabled() && target->widget->isVisibleTo(GetWidget())) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(target->tmpl->id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(target->bound));
      }
      return TRUE;
    }
    case VK_ESCAPE:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return TRUE;
    default:
      return FALSE;
  }
}

void CDialog::NextDlgCtrl() { MoveFocus(QApplication::focusWidget(), true); }

void CDialog::MoveFocus(const QWidget* from, bool forward) {
  WindowParts* parts = WindowParts::Of(*this);
  if (parts == nullptr || parts->controls.empty()) return;
  const ControlSlot* current = parts->FindByWidget(from);
  int count = static_cast<int>(parts->controls.size());
  // Without a current control, forward starts at -1 so that the first try is index 0, and backward
  // starts at 0 so that the first try is -1, the last control.
  int start = current ? static_cast<int>(current - parts->controls.data()) : (forward ? -1 : 0);
  // From a current control the last step comes back to it, so a lone tab stop gets the focus
  // again.
  for (int step = 1; step <= count; ++step) {
    int index = forward ? start + step : start - step;
    // The remainder of a negative index is negative in C++, hence the added count: with 5
    // controls, -1 becomes 4 and 7 becomes 2.
    const ControlSlot& slot = parts->controls[static_cast<size_t>((index % count + count) % count)];
    if (IsTabStop(slot, GetWidget())) {
      FocusControl(slot.widget, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void CDialog::MoveWindowAsLaidOut(const CRect* lpRect) {
  WindowParts* parts = WindowParts::Of(*this);
  if (parts == nullptr) return;
  // A counter instead of a flag, so that a nested call does not lift the hold of the outer one.
  ++parts->anchorHold;
  MoveWindow(lpRect);
  --parts->anchorHold;
  // The size is read back from the widget, which may differ from the one asked for.
  KeepLayout(*parts, GetWidget()->size());
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // Unlike MoveFocus, this does not ask whether the control is a tab stop; null or a control
  // without a widget is ignored.
  if (pWndCtrl != nullptr && pWndCtrl->GetWidget() != nullptr) {
    FocusControl(pWndCtrl->GetWidget(), Qt::OtherFocusReason);
  }
}
