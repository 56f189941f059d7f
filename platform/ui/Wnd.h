// CWnd: a window of the layer, either a top-level dialog or one control in
// it, over a Qt widget. Controls are addressed by their template ids; the
// CWnd objects of controls belong to their dialog (or are the dialog's
// members bound by DDX_Control) and live as long as the dialog's window.
#pragma once

#include <memory>

#include "platform/base/CString.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WinTypes.h"

class QWidget;
class CDataExchange;
class CMenu;
class CWnd;
struct WindowParts;

// A key-down on its way to a window, as PreTranslateMessage sees it. A
// handler may rewrite `wParam` (the virtual key) before handing it on.
struct MSG {
  CWnd* hwnd = nullptr;  // the control (or window) that has the focus
  UINT message = 0;      // WM_KEYDOWN
  WPARAM wParam = 0;     // virtual key code (VK_xxx, letters/digits as ASCII)
  LPARAM lParam = 0;
};

// State of a modifier key while a key message is handled (or else the
// current keyboard state): negative when down. Knows VK_SHIFT, VK_CONTROL,
// VK_MENU.
SHORT GetKeyState(int nVirtKey);

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  // The widget this window stands on: the dialog's top-level widget, or the
  // control's widget; null before creation and after destruction. A paint
  // handler may open a QPainter on a dialog's widget.
  QWidget* GetWidget() const;
  // The CWnd of a dialog or control widget (or of the control that contains
  // `widget`, e.g. a combo box's inner edit); null when there is none.
  static CWnd* FromWidget(const QWidget* widget);

  // Identity and hierarchy.
  int GetDlgCtrlID() const { return m_nID; }
  // The control with id `nID` of this dialog (the bound member when one was
  // bound with DDX_Control, so a cast to its class is safe); null if none.
  CWnd* GetDlgItem(int nID) const;
  // A control's dialog, or a dialog's owner (null for none).
  CWnd* GetParent() const { return m_pParentWnd; }
  // The template style flags of a control or dialog (WS_/BS_/ES_/...).
  DWORD GetStyle() const { return m_dwStyle; }

  // Geometry in pixels. GetWindowRect gives screen coordinates (a dialog's
  // frame included); GetClientRect the client area at (0, 0).
  void GetWindowRect(CRect* lpRect) const;
  void GetClientRect(CRect* lpRect) const;
  void ScreenToClient(CRect* lpRect) const;
  void ScreenToClient(CPoint* lpPoint) const;
  // Moves and sizes the window to lpRect: a control in its dialog's client
  // coordinates, a dialog in screen coordinates, frame included (as
  // GetWindowRect gives them). A dialog's anchored controls follow its new
  // size; a control moved keeps its new place as its own and follows its
  // anchors from there (see ControlAnchors). bRepaint is ignored: the
  // toolkit repaints.
  void MoveWindow(const CRect* lpRect, BOOL bRepaint = TRUE);

  // State. EnableWindow returns nonzero if the window was disabled before;
  // ShowWindow (SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_MINIMIZE,
  // SW_SHOWMAXIMIZED, SW_RESTORE) returns nonzero if it was visible before.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;

  // Destroys a top-level window: first the windows it owns, then itself;
  // each destroyed window's PostNcDestroy runs after its widget is gone.
  // FALSE if there was no window.
  virtual BOOL DestroyWindow();

  // Marks `lpRect` (client coordinates; null = everything) for repainting;
  // the background is always erased first.
  void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);

  // The caption of a dialog, the text of a control (edit, static, button,
  // the edit field of a combo box, the whole text of a rich edit).
  void SetWindowText(const char* lpszString);
  void GetWindowText(CString& rString) const;

  // Sets the window's big (title/task bar) or small icon; returns the
  // previous one. The icon must outlive the window (loaded icons do).
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;

  // The window's system menu, owned by the window; null when the window has
  // no WS_SYSMENU. It holds "Mi&nimize" (with WS_MINIMIZEBOX) and "&Close";
  // entries appended to it send WM_SYSCOMMAND with their id when chosen.
  // The menu pops up on Alt+Space and on a right click on the window's free
  // area (unless the window handles WM_CONTEXTMENU). bRevert is ignored.
  CMenu* GetSystemMenu(BOOL bRevert);
  // Pops the system menu up at `screenPoint` (through the UI responder)
  // and sends the chosen entry's WM_SYSCOMMAND.
  void ShowSystemMenu(CPoint screenPoint);

  // The window that has the focus (or null).
  static CWnd* GetFocus();

  // A message box owned by this window (see UiResponder.h); a null caption
  // stands for the application's name. Returns IDOK.
  int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

  // Runs DoDataExchange: TRUE reads and validates the controls into the
  // members, FALSE writes the members into the controls. Returns FALSE when
  // a read failed (the user was told and the field has the focus). While
  // it runs, control notifications to this window are not dispatched.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Dispatches a message synchronously through the message map, with the
  // default processing when no entry handles it; a command the window does
  // not handle goes on to the application object's map. Understands WM_COMMAND,
  // WM_SYSCOMMAND, WM_CLOSE, WM_PAINT, WM_QUERYDRAGICON, WM_CTLCOLOR (lParam:
  // CtlColorArgs*), WM_CONTEXTMENU (wParam: CWnd*, lParam: PointToLParam)
  // and WM_ICONERASEBKGND (no effect).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queues the message: SendMessage gets it once control is back in the
  // event loop, unless the window has been destroyed by then. FALSE when
  // the window does not exist.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Sees every key-down meant for this window or its controls before the
  // focused control does. TRUE: the message was handled and goes no further.
  // The base returns FALSE.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  // Fills or reads the controls with DDX_/DDV_ calls; the base does nothing.
  virtual void DoDataExchange(CDataExchange* pDX);
  // Called after the window has been destroyed; a self-deleting window
  // deletes itself here. The base does nothing.
  virtual void PostNcDestroy();
  // What happens to a message no map entry handles. CWnd: WM_CLOSE destroys
  // the window; WM_SYSCOMMAND carries out SC_CLOSE (as WM_CLOSE),
  // SC_MINIMIZE, SC_RESTORE, SC_MAXIMIZE; the rest does nothing.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Default handlers, for derived handlers to call ("default processing").
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg HCURSOR OnQueryDragIcon();
  // Kept for the plot window's map, which names it; returns null (no colours).
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint screenPoint);  // shows the system menu

  DECLARE_MESSAGE_MAP()

 private:
  friend class CDialog;
  friend class CDataExchange;
  friend struct WindowParts;
  friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

  QWidget* m_pWidget = nullptr;
  CWnd* m_pParentWnd = nullptr;
  int m_nID = 0;
  DWORD m_dwStyle = 0;
  int m_nExchangeDepth = 0;
  // Set once a dialog has ended (until it is shown again) and while it is
  // destroyed: control notifications are then dropped, so that focus leaving
  // a closing window starts no handler.
  bool m_bEnded = false;
  std::unique_ptr<WindowParts> m_parts;  // a top-level window's controls and menus
};
