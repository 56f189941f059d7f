// Inside the layer only: what a top-level window keeps besides its widget
// (its controls in template order, the windows it owns, its system menu and
// icons), and the widget class every dialog stands on.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

class QButtonGroup;

struct ControlSlot {
  const DialogControl* tmpl = nullptr;  // points into the dialog's template copy
  QWidget* widget = nullptr;
  std::unique_ptr<CWnd> own;  // the layer's CWnd of a control with an id
  CWnd* bound = nullptr;      // what GetDlgItem returns: own or a DDX_Control member
  QButtonGroup* radioGroup = nullptr;
  QRect laidOut;  // the control's rectangle in the window's layout (AnchorLayout.h)
};

struct WindowParts {
  std::vector<ControlSlot> controls;
  std::vector<CWnd*> owned;  // windows destroyed with this one
  std::unique_ptr<CMenu> systemMenu;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  // Fields refused by data exchange so far (see RefusedFieldFocus.h).
  unsigned refusals = 0;
  // While positive, control notifications are not sent to the window.
  int notificationHold = 0;
  // The client size the controls' layout is for, and while positive the
  // anchored controls stay where they are (AnchorLayout.h).
  QSize layoutSize;
  int anchorHold = 0;

  ControlSlot* FindById(int id);
  // The slot whose widget is `widget` or one of its ancestors.
  ControlSlot* FindByWidget(const QWidget* widget);

  // Access to a CWnd's inner state for the layer's own classes.
  static WindowParts* Of(const CWnd& wnd) { return wnd.m_parts.get(); }
  static void Attach(CWnd& wnd, std::unique_ptr<WindowParts> parts, QWidget* widget, CWnd* parent,
                     DWORD style);
  static void BindControl(CWnd& control, QWidget* widget, CWnd* dialog, int id, DWORD style);
  static void Unbind(CWnd& control);
  static std::unique_ptr<WindowParts> Detach(CWnd& wnd);
};

// The top-level widget of a dialog: routes painting, closing and the context
// menu to its CWnd, places its anchored controls as it is resized, and
// watches its controls (kill-focus of edits, the digits-only filter). Its
// keys go through the layer's key router.
class DialogWidget : public QWidget {
 public:
  DialogWidget(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags);
  CWnd* Wnd() const { return wnd_; }
  // Cuts the link to the CWnd and to the controls' notifications.
  void Detach();
  // Sends the control's notifications to the CWnd.
  void WatchControl(const ControlSlot& slot);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Notify(int id, UINT code);

  CWnd* wnd_;
};

// Builds the top-level widget and the controls of `tmpl` for `dialog`, owned
// by `owner` (may be null), and attaches them to `dialog`. `tmpl` must live
// as long as the window.
void BuildDialogWindow(CWnd& dialog, const DialogTemplate& tmpl, CWnd* owner);

// The dialog widget a widget lives in, or null.
DialogWidget* DialogWidgetOf(const QWidget* widget);

// Installs the application-wide key router (once): every key press for a
// dialog or its controls goes to the dialog's PreTranslateMessage first.
void InstallKeyRouter();

// Text conversions: CString holds UTF-8.
inline QString ToQString(const char* text) { return QString::fromUtf8(text ? text : ""); }
inline CString FromQString(const QString& text) { return CString(text.toUtf8().toStdString()); }
