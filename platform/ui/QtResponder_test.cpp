// The real dialogs behind the UI seam, with no test responder installed:
// a popup menu with a submenu and check marks, the file types as the program
// names them, the suggested name and the save dialog's extension that
// follows the chosen file type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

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
  EXPECT_EQ(save.GetPathName(), CString((typed + ".pdf").toStdString()));
}

// The file types read as the filter names them, "DataFile(*.txt)", with no
// patterns appended, and still filter: only the point file is listed while
// the first type is chosen.
TEST(QtResponderTest, FileTypesShowTheirNamesAndFilter) {
  QTemporaryDir dir;
  for (const char* name : {"wells.txt", "wells.csv"}) {
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  }
  struct Case {
    BOOL open;
    const char* filter;
    std::string types;  // the types shown, separated by " | "
  } cases[] = {
      {TRUE, "DataFile(*.txt)|*.txt||", "DataFile(*.txt)"},
      {TRUE, "DataFile(*.txt)|*.txt|All files (*)|*||", "DataFile(*.txt) | All files (*)"},
      {FALSE, "PNG Picture(*.png)|*.png|PDF Document(*.pdf)|*.pdf||",
       "PNG Picture(*.png) | PDF Document(*.pdf)"},
  };
  for (const Case& c : cases) {
    QStringList types;
    QStringList listed;
    WhenShown([&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Every desktop gets the toolkit's dialog, which shows the names whole.
      EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
      auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
      auto* view = dialog->findChild<QListView*>("listView");
      ASSERT_TRUE(combo != nullptr && view != nullptr);
      for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
      // The folder is read in the background.
      if (c.open) {
        EXPECT_TRUE(
            QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; }));
      }
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
      }
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    CFileDialog dialog(c.open, nullptr, (dir.path() + "/wells.txt").toStdString().c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, c.filter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.filter;
    EXPECT_EQ(types.join(" | ").toStdString(), c.types) << c.filter;
    if (c.open) {
      EXPECT_EQ(listed.join(" | ").toStdString(), "wells.txt");
    }
  }
}

// A suggested name with a folder: the dialog opens in that folder with the
// name in its name field.
TEST(QtResponderTest, SaveDialogSuggestsTheNameInItsFolder) {
  QTemporaryDir dir;
  QString folder, name;
  WhenShown([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    name = edit->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  CFileDialog save(FALSE, "png", (dir.path() + "/soil_samples.png").toStdString().c_str(),
                   OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "PNG Picture(*.png)|*.png|PDF Document(*.pdf)|*.pdf||");
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.toStdString(), QDir(dir.path()).absolutePath().toStdString());
  EXPECT_EQ(name.toStdString(), "soil_samples.png");
}

}  // namespace
