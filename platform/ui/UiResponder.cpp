/*
 * Routes message boxes, file dialogs and popup menus to one replaceable responder. Callers fill a
 * request and pass it to GetUiResponder, which picks the installed responder or a built-in one
 * that runs modal Qt dialogs. The choice rests on one global pointer, so a replacement affects
 * every later request until it is changed again.
 */
#include "platform/ui/UiResponder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "platform/ui/FileDialog.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowParts.h"

namespace {

// The extension of a name filter's first pattern: "pdf" for
// "PDF Document (*.pdf)"; empty for "*" and "*.*".
QString FirstExtension(const QString& nameFilter) {
  // The last '(' counts because the name itself may hold brackets. "Other (*.a *.b)" leaves "*.a
  // *.b)", whose first part gives "a".
  const qsizetype open = nameFilter.lastIndexOf('(');
  const QString pattern = nameFilter.mid(open + 1).section(' ', 0, 0).remove(')');
  if (!pattern.startsWith("*.") || pattern.indexOf('*', 2) >= 0) return {};
  return pattern.mid(2);
}

// A control is replaced by its top-level window; null leaves the dialog without a parent.
QWidget* OwnerWidget(const CWnd* owner) {
  return owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
}

// The real dialogs.
class QtResponder : public UiResponder {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    // The mask isolates the icon bits: 0x0030 & 0x00F0 is 0x0030, a warning; other values show no
    // icon.
    const QMessageBox::Icon icon = (request.type & MB_ICONMASK) == MB_ICONEXCLAMATION
                                       ? QMessageBox::Warning
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, ToQString(request.caption), ToQString(request.text), QMessageBox::Ok,
                    OwnerWidget(request.owner));
    // Keeps Qt from reading markup in the text as formatting.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
  }

  std::optional<CString> ShowFileDialog(const FileDialogRequest& request) override {
    QFileDialog dialog(OwnerWidget(request.owner));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const CString& filter : FileFilterToNameFilters(request.filter)) {
      filters << ToQString(filter);
    }
    // The names as the program wrote them, without the patterns appended.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Native dialogs cut a name at its first '(' (GNOME shows "DataFile" for
    // "DataFile(*.txt)"); the toolkit's own dialog shows every name whole.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExt.IsEmpty()) {
      dialog.setDefaultSuffix(ToQString(request.defaultExt));
      // A name typed without extension gets the one of the chosen filter.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                       [&dialog](const QString& filter) {
                         const QString extension = FirstExtension(filter);
                         // A filter without a usable extension, such as "*.*", leaves the suffix
                         // as last set.
                         if (!extension.isEmpty()) dialog.setDefaultSuffix(extension);
                       });
    }
    if (!request.folder.IsEmpty()) dialog.setDirectory(ToQString(request.folder));
    if (!request.fileName.IsEmpty()) dialog.selectFile(ToQString(request.fileName));
    // Qt asks before overwriting by default, so a save request without the flag has to switch that
    // off.
    if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT)) {
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // The check for an empty selection also guards constFirst below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return FromQString(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
  }

  UINT ShowPopupMenu(const PopupMenuRequest& request) override {
    QMenu menu(OwnerWidget(request.owner));
    AddItems(menu, request.items);
    QAction* chosen = menu.exec(QPoint(request.screenPoint.x, request.screenPoint.y));
    // The id was stored by AddItems. An entry whose own id is 0 looks the same as a dismissed
    // menu.
    return chosen ? chosen->data().toUInt() : 0;
  }

 private:
  // Builds the menu recursively; submenus belong to their parent menu and go with it when
  // ShowPopupMenu returns.
  static void AddItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      if (item.separator) {
        menu.addSeparator();
        continue;
      }
      if (item.popup) {
        QMenu* submenu = menu.addMenu(ToQString(item.text));
        submenu->setEnabled(item.enabled);
        AddItems(*submenu, item.submenu);
        continue;
      }
      QAction* action = menu.addAction(ToQString(item.text));
      action->setData(item.id);
      action->setEnabled(item.enabled);
      // Must precede setChecked, which has no effect on an action that is not checkable. Only
      // checked items become checkable.
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
    }
  }
};

UiResponder* g_responder = nullptr;

// The window a message box without an explicit owner belongs to.
CWnd* ActiveWindow() {
  // A modal dialog comes first, so that a box opened from it belongs to it. A lookup that finds no
  // CWnd falls through to the next; without an application object the owner is null.
  if (CWnd* modal = CWnd::FromWidget(QApplication::activeModalWidget())) return modal;
  if (CWnd* active = CWnd::FromWidget(QApplication::activeWindow())) return active;
  return AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
}

}  // namespace

// Passing the returned pointer back in restores the earlier state, so replacements can be nested.
// The responder must outlive its installation.
UiResponder* SetUiResponder(UiResponder* responder) {
  UiResponder* previous = g_responder;
  g_responder = responder;
  return previous;
}

UiResponder& GetUiResponder() {
  static QtResponder qtResponder;
  return g_responder ? *g_responder : qtResponder;
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT /*nIDHelp*/) {
  MessageBoxRequest request;
  request.text = lpszText;
  request.caption = AfxGetAppName();
  request.type = nType;
  request.owner = ActiveWindow();
  return GetUiResponder().ShowMessageBox(request);
}
