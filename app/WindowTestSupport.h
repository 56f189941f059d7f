// Helpers for the application's window tests: point files in a temporary
// folder, and reading and working the controls of a dialog the way a user
// does (keys and clicks on the real widgets).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "analysis/testing/WorkedExample.h"
#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/RunModal.h"

// A temporary folder, removed with the object.
class TempFolder {
 public:
  // The full path of `name` in the folder.
  CString PathOf(const std::string& name) const {
    return CString(dir_.filePath(QString::fromStdString(name)).toStdString());
  }
  // Writes `text` to `name` in the folder (binary, so "\n" stays "\n").
  CString Write(const std::string& name, const std::string& text) const {
    const CString path = PathOf(name);
    std::ofstream out(path.str(), std::ios::binary | std::ios::trunc);
    out << text;
    return path;
  }

 private:
  QTemporaryDir dir_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadFile(const CString& path) {
  std::ifstream in(path.str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline QWidget* ControlWidget(const CWnd& dlg, int id) {
  CWnd* control = dlg.GetDlgItem(id);
  return control != nullptr ? control->GetWidget() : nullptr;
}

inline std::string ControlText(const CWnd& dlg, int id) {
  CString text;
  dlg.GetDlgItem(id)->GetWindowText(text);
  return text.str();
}

inline bool IsEnabled(const CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }

inline bool IsChecked(const CWnd& dlg, int id) {
  auto* button = qobject_cast<QAbstractButton*>(ControlWidget(dlg, id));
  return button != nullptr && button->isChecked();
}

// The id of the control that has the focus, or 0.
inline int FocusId() {
  CWnd* focus = CWnd::GetFocus();
  return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

inline void Click(const CWnd& dlg, int id) {
  QTest::mouseClick(ControlWidget(dlg, id), Qt::LeftButton);
}

// Clicks a button that runs a modal dialog; once that has closed, the
// window is made active again, as a desktop does (on the offscreen platform
// no window is active after a modal dialog has gone).
inline void ClickAndReturn(const CWnd& dlg, int id) {
  Click(dlg, id);
  QWidget* window = dlg.GetWidget();
  if (window != nullptr && !window->isActiveWindow()) QApplication::setActiveWindow(window);
}

inline void PressKey(const CWnd& dlg, int id, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(ControlWidget(dlg, id), key, modifiers);
}

// Gives the edit field the focus with its text selected (as Tab does) and
// types `text` over it.
inline void TypeInto(CWnd& dlg, int id, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(ControlWidget(dlg, id));
  ASSERT_NE(edit, nullptr) << "control " << id << " is not an edit field";
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  if (text.empty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
}

// Picks entry `index` of a drop-down list with the arrow keys, as a user
// does, so the dialog is told of each change.
inline void ChooseComboEntry(const CWnd& dlg, int id, int index) {
  auto* combo = qobject_cast<QComboBox*>(ControlWidget(dlg, id));
  ASSERT_NE(combo, nullptr) << "control " << id << " is not a combo box";
  combo->setFocus();
  while (combo->currentIndex() != index) {
    const int before = combo->currentIndex();
    QTest::keyClick(combo, index < before ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_NE(combo->currentIndex(), before) << "entry " << index << " cannot be reached";
  }
}

// Clicks item `index` of a list box (a click toggles it in a multiple
// selection list).
inline void ClickListItem(const CWnd& dlg, int id, int index) {
  auto* list = qobject_cast<QListWidget*>(ControlWidget(dlg, id));
  ASSERT_NE(list, nullptr) << "control " << id << " is not a list box";
  QListWidgetItem* item = list->item(index);
  ASSERT_NE(item, nullptr) << "no item " << index;
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(item).center());
}
