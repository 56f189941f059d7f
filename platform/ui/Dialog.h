// CDialog: a window built from a dialog template, run modally (DoModal, a
// nested event loop) or modelessly (Create). Keys follow the dialog rules:
// Tab / Shift+Tab move along the tab stops, Enter clicks the focused push
// button or else the default push button (or calls OnOK when the template
// has none), Escape calls OnCancel, Alt+Space opens the system menu.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class CDialog : public CWnd {
 public:
  // Binds the dialog to a template (copied) or to a registered template id
  // (looked up when the window is created); pParent is the owner.
  explicit CDialog(const DialogTemplate& tmpl, CWnd* pParent = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CDialog() override;

  // Creates the window, runs OnInitDialog, shows it modal to the whole
  // application and runs a nested event loop until EndDialog. The window is
  // destroyed (PostNcDestroy included) before it returns the EndDialog
  // value (IDOK, IDCANCEL, ...), or -1 when the window could not be built.
  virtual int DoModal();

  // Creates a modeless dialog owned by pParentWnd (default: the owner given
  // to the constructor) and runs OnInitDialog. It is shown only if the
  // template has WS_VISIBLE. Owned windows are destroyed with their owner.
  // FALSE if the template is unknown or the window exists already.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(const DialogTemplate& tmpl, CWnd* pParentWnd = nullptr);

  // Also ends a running modal loop (DoModal then returns the last EndDialog
  // value, or -1).
  BOOL DestroyWindow() override;

  // Ends a modal dialog's loop with nResult; hides a modeless dialog.
  void EndDialog(int nResult);

  // Called once the controls exist, before the window shows. The base
  // writes the members into the controls (UpdateData(FALSE)); returning
  // TRUE puts the focus on the first tab stop.
  virtual BOOL OnInitDialog();
  // Button IDOK and Enter without a default button: UpdateData(TRUE), then
  // EndDialog(IDOK) if that succeeded.
  virtual void OnOK();
  // Button IDCANCEL, Escape and closing the window: EndDialog(IDCANCEL).
  virtual void OnCancel();

  // The dialog keys listed at the top; TRUE for the keys it handled.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Moves the focus to the next tab stop, wrapping around; an
  // edit that gets the focus this way has all its text selected.
  void NextDlgCtrl();
  // Gives the focus to a control, selecting all the text of an edit.
  void GotoDlgCtrl(CWnd* pWndCtrl);

  // Moves and sizes the window as MoveWindow does, but as if its template
  // had given it this size: the controls stay where they are, and the
  // anchored ones follow the window's edges from this size on (see
  // ControlAnchors). For a window that makes room for what it shows.
  void MoveWindowAsLaidOut(const CRect* lpRect);

 protected:
  // DoModal then does not make the dialog modal; it only keeps the user's
  // input from the other windows, which still hear the desktop's close
  // requests (a window whose close must stop the dialog's work).
  void LetOtherWindowsHearCloseRequests() { m_bOthersHearCloseRequests = true; }

  // The default close: WM_CLOSE becomes the command IDCANCEL (OnCancel).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateWindowFromTemplate(CWnd* pOwner);
  // Focus to the next (previous) tab stop after (before) the control that
  // holds `from`.
  void MoveFocus(const QWidget* from, bool forward);

  std::unique_ptr<DialogTemplate> m_template;  // a copied template
  UINT m_nIDTemplate = 0;                      // or a registered one
  CWnd* m_pOwner = nullptr;
  bool m_bModalLoop = false;
  bool m_bOthersHearCloseRequests = false;
  int m_nModalResult = -1;
  void* m_pLoop = nullptr;  // the running QEventLoop of DoModal
};

// Called once for each modal dialog after it is shown and its event loop has
// started, inside that loop; the observer may inspect the dialog, send it
// keys and clicks and end it (nested modal dialogs included). Returns the
// previous observer; an empty function removes it. For tests.
using ModalObserver = std::function<void(CDialog& dialog)>;
ModalObserver SetModalObserver(ModalObserver observer);
