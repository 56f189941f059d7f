// File dialogs: the filter, the answers through the responder, and the
// folder they open in.
#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/ui/testing/ScopedHomeFolder.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

// The shown name is kept as written, so "DataFile(*.txt)" ends up with its patterns twice. A ';'
// between patterns turns into a space, and the closing "||" adds no entry.
TEST(FileDialog, FilterBecomesNameFilters) {
  EXPECT_EQ(FileFilterToNameFilters("DataFile(*.txt)|*.txt||"),
            std::vector<CString>{"DataFile(*.txt) (*.txt)"});
  EXPECT_EQ(FileFilterToNameFilters("Pictures|*.png;*.bmp|All|*.*||"),
            (std::vector<CString>{"Pictures (*.png *.bmp)", "All (*.*)"}));
  EXPECT_EQ(FileFilterToNameFilters(""), std::vector<CString>{});
}

TEST(FileDialog, AnswersComeThroughTheResponder) {
  TestResponder responder;
  // Answers are queued and used up in order: the first DoModal gets the file, the second is
  // cancelled.
  responder.AnswerFile("/data/wells.txt");
  responder.CancelFile();
  CFileDialog open(TRUE, nullptr, nullptr, 6, "DataFile(*.txt)|*.txt||");
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), "/data/wells.txt");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  ASSERT_EQ(responder.fileDialogs.size(), 2u);
  EXPECT_TRUE(responder.fileDialogs[0].open);
  // The 6 passed above is these two flags together, 4 and 2.
  EXPECT_EQ(responder.fileDialogs[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(responder.fileDialogs[0].filter, "DataFile(*.txt)|*.txt||");
}

class FileDialogFolderTest : public testing::Test {
 protected:
  ScopedHomeFolder home_;
};

TEST_F(FileDialogFolderTest, OpensInTheHomeFolderThenWhereTheLastFileWasChosen) {
  // If the working folder were the home folder, a dialog that wrongly opened in the working folder
  // would go unnoticed.
  ASSERT_NE(QDir::currentPath().toStdString(), home_.Path().str());
  const CString data = home_.MakeFolder("data");
  const CString gone = home_.MakeFolder("gone");

  TestResponder responder;
  responder.AnswerFile(data + "/wells.txt");
  responder.CancelFile();
  responder.AnswerFile(gone + "/soil.txt");
  responder.AnswerFile(data + "/wells.txt");
  CFileDialog open(TRUE, nullptr, nullptr, 6, "DataFile(*.txt)|*.txt||");
  EXPECT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(open.DoModal(), IDOK);
  // Removed after the third dialog chose a file in it and before the fourth asks, so the
  // remembered path is set but no longer names a folder.
  ASSERT_TRUE(QDir(QString::fromStdString(gone.str())).removeRecursively());
  // A new object, and a save dialog this time: the remembered folder belongs to the process and
  // not to one CFileDialog.
  CFileDialog save(FALSE, "svg", nullptr, OFN_OVERWRITEPROMPT, "Result|*.svg||");
  EXPECT_EQ(save.DoModal(), IDOK);

  std::vector<CString> folders;
  for (const FileDialogRequest& request : responder.fileDialogs) folders.push_back(request.folder);
  // The first in the home folder; a cancelled one keeps the last folder;
  // one that has gone since is replaced by the home folder again.
  EXPECT_EQ(folders, (std::vector<CString>{home_.Path(), data, data, home_.Path()}));
}

// A suggested name with a folder opens the dialog there, with the name
// alone suggested; a folder that has gone gives the usual start folder.
TEST_F(FileDialogFolderTest, SuggestedNameWithAFolderOpensThere) {
  const CString results = home_.MakeFolder("results");
  TestResponder responder;
  responder.CancelFile();
  responder.CancelFile();
  responder.CancelFile();
  CFileDialog beside(FALSE, "png", results + "/wells.png");
  CFileDialog gone(FALSE, "png", home_.Path() + "/gone/wells.png");
  CFileDialog plain(FALSE, "png", "plot.png");
  // Cancelling keeps the cases apart, since a chosen file would change the start folder of the
  // next dialog.
  for (CFileDialog* dialog : {&beside, &gone, &plain}) EXPECT_EQ(dialog->DoModal(), IDCANCEL);
  ASSERT_EQ(responder.fileDialogs.size(), 3u);
  const std::vector<std::pair<CString, CString>> expected = {
      {results, "wells.png"}, {home_.Path(), "wells.png"}, {home_.Path(), "plot.png"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(responder.fileDialogs[i].folder, expected[i].first) << i;
    EXPECT_EQ(responder.fileDialogs[i].fileName, expected[i].second) << i;
  }
}

// The real dialog, not the responder, opens in that folder.
TEST_F(FileDialogFolderTest, TheToolkitDialogOpensInTheHomeFolder) {
  QString shown;
  bool found = false;
  QTimer poll;
  // DoModal blocks until the dialog ends, but its event loop keeps timers running. The poll
  // therefore has to be started first; it then reads the folder and rejects the dialog from inside
  // that call.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // The dialog may not be up yet, or another widget may be modal; the next tick looks again.
    if (dialog == nullptr) return;
    found = true;
    shown = dialog->directory().absolutePath();
    dialog->reject();
  });
  poll.start(10);
  CFileDialog open(TRUE, nullptr, nullptr, 6, "DataFile(*.txt)|*.txt||");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  // DoModal could also return IDCANCEL without a Qt file dialog having been seen, and `shown`
  // would then mean nothing.
  ASSERT_TRUE(found);
  EXPECT_EQ(shown.toStdString(), home_.Path().str());
}

}  // namespace
