// Renders the pictures of the README with the real dialogs. Disabled in
// ordinary test runs; app/make_pictures.sh runs it with DALK_PICTURES_DIR
// (where the PNG files go) and DALK_PICTURES_INPUT (a point file) set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <cstdlib>
#include <string>

#include "app/DalkDlg.h"
#include "app/DataDlg.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

void Save(const CWnd& window, const QString& path) {
  EXPECT_TRUE(window.GetWidget()->grab().save(path, "PNG")) << path.toStdString();
}

TEST(Pictures, DISABLED_MainWindowAndDataSettings) {
  const char* outDir = std::getenv("DALK_PICTURES_DIR");
  const char* input = std::getenv("DALK_PICTURES_INPUT");
  ASSERT_TRUE(outDir != nullptr && input != nullptr)
      << "set DALK_PICTURES_DIR and DALK_PICTURES_INPUT (see app/make_pictures.sh)";
  const QString dir = QString::fromLocal8Bit(outDir);

  // The point file is copied to a short, fixed path for the picture.
  QDir folder(QDir::temp().filePath("survey"));
  ASSERT_FALSE(folder.exists()) << folder.path().toStdString() << " is in the way";
  ASSERT_TRUE(folder.mkpath("."));
  const QString copy = folder.filePath("soil_samples.txt");
  const CString path(copy.toStdString());
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(input), copy));

  TestResponder responder;
  ScopedModalObserver observer([&](CDialog& dialog) {
    if (auto* data = dynamic_cast<CDataDlg*>(&dialog)) {
      Click(*data, IDC_RADIO_XY);
      ClickListItem(*data, IDC_PROPERTIES, 2);
      ClickListItem(*data, IDC_PROPERTIES, 3);
      ClickListItem(*data, IDC_PROPERTIES, 4);
      Save(*data, dir + "/data-settings.png");
      Click(*data, IDC_OK_BUTTON);
      return;
    }
    responder.AnswerFile(path);
    ClickAndReturn(dialog, IDC_BROWSE);
    Click(dialog, IDC_GO);
    EXPECT_EQ(responder.MessageTexts().back(),
              "Output:" + CString(folder.filePath("soil_samples.svg").toStdString()));
    Save(dialog, dir + "/main-window.png");
    dialog.EndDialog(IDCANCEL);
  });
  {
    CDalkDlg dlg;
    dlg.DoModal();
  }
  folder.removeRecursively();
}

}  // namespace
