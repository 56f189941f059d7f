// The real dialogs behind the UI seam, with no test responder installed:
// a popup menu with a submenu and check marks, and the save dialog's
// extension that follows the chosen file type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"

namespace {

// Runs `step` once the event loop of the next popup or modal dialog runs.
void WhenShown(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

TEST(QtResponderTest, SubmenuShowsItsChecksAndReturnsTheChosenEntry) {
  CMenu models;
  models.CreatePopupMenu();
  models.AppendMenu(MF_STRING | MF_CHECKED, 11, "None");
  models.AppendMenu(MF_STRING, 12, "Spherical");
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 10, "Save Picture...");
  menu.AppendMenu(MF_POPUP, models.GetSafeHmenu(), "Fit Model");
  menu.AppendMenu(MF_STRING | MF_GRAYED, 13, "Model Parameters...");

  bool checked = false, unchecked = false, grayed = false;
  WhenShown([&] {
    auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->actions().size(), 3);
    QMenu* sub = top->actions()[1]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(top->actions()[1]->text(), "Fit Model");
    checked = sub->actions()[0]->isChecked();
    unchecked = !sub->actions()[1]->isChecked();
    grayed = !top->actions()[2]->isEnabled();
    // The user goes down to "Fit Model", opens it and takes "Spherical".
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}) {
      QTest::keyClick(QApplication::activePopupWidget(), key);
    }
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, nullptr), 12);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(unchecked);
  EXPECT_TRUE(grayed);
}

TEST(QtResponderTest, TypedNameGetsTheExtensionOfTheChosenFileType) {
  QTemporaryDir dir;
  const QString typed = dir.filePath("report");
  WhenShown([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(types != nullptr && name != nullptr);
    ASSERT_EQ(types->count(), 2);
    QTest::keyClick(types, Qt::Key_Down);  // the user picks the second type
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  CFileDialog save(FALSE, "png", "plot.png", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "PNG Picture(*.png)|*.png|PDF Document(*.pdf)|*.pdf||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetFileExt(), "pdf");
  EXPECT_EQ(save.GetFileTitle(), "report");
}

}  // namespace
