// Renders the README's plot pictures with the real plot window: the drawing
// saved through its own "Save Picture..." entry, and the window with a
// fitted model (chosen from its "Fit Model" submenu) and the model
// parameters dialog. Disabled in ordinary test runs; plot/make_picture.sh
// runs them with DALK_PICTURE_RESULT (a result file) and DALK_PICTURE_DIR
// (where the pictures go) set.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "platform/ui/testing/TestResponder.h"
#include "plot/DrawDlg.h"
#include "plot/DrawDlgTemplate.h"
#include "plot/ModelDlg.h"

namespace {

class PlotPicture : public testing::Test {
 protected:
  void SetUp() override {
    const char* result = std::getenv("DALK_PICTURE_RESULT");
    const char* dir = std::getenv("DALK_PICTURE_DIR");
    ASSERT_TRUE(result != nullptr && dir != nullptr)
        << "set DALK_PICTURE_RESULT and DALK_PICTURE_DIR (see plot/make_picture.sh)";
    dir_ = QString::fromLocal8Bit(dir);
    dlg_ = new CDrawDlg;
    ASSERT_TRUE(dlg_->Create(CDrawDlg::IDD, nullptr));
    ASSERT_EQ(dlg_->LoadResult(result), 1);
  }
  void TearDown() override {
    if (dlg_ != nullptr) dlg_->DestroyWindow();
  }

  void Show() {
    dlg_->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  }

  // A right click in the middle of the plot area, as the user gives it.
  void RightClickPlot() {
    CRect plot;
    dlg_->GetDlgItem(IDC_PLOT_AREA)->GetWindowRect(&plot);
    dlg_->ScreenToClient(&plot);
    QTest::mouseClick(dlg_->GetWidget()->windowHandle(), Qt::RightButton, {},
                      QPoint(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2));
  }

  QString dir_;
  TestResponder responder_;
  CDrawDlg* dlg_ = nullptr;
};

TEST_F(PlotPicture, DISABLED_SavedFromTheContextMenu) {
  dlg_->m_listItems.SetSel(-1, TRUE);  // the density and every property
  Show();
  responder_.ChooseMenu(ID_SAVE_PICTURE);
  responder_.AnswerFile(CString((dir_ + "/plot.png").toStdString()));
  RightClickPlot();
  EXPECT_TRUE(responder_.fileAnswers.empty());
  EXPECT_TRUE(responder_.boxes.empty());
}

TEST_F(PlotPicture, DISABLED_WindowWithTheBestFit) {
  dlg_->m_listItems.SetSel(0, FALSE);  // every property, no density bars
  for (int entry = 1; entry < dlg_->m_listItems.GetCount(); ++entry) {
    dlg_->m_listItems.SetSel(entry, TRUE);
  }
  Show();
  responder_.ChooseMenu(ID_MODEL_BEST);
  RightClickPlot();
  ASSERT_EQ(dlg_->GetModel(), ID_MODEL_BEST);
  QTest::qWait(50);
  EXPECT_TRUE(dlg_->GetWidget()->grab().save(dir_ + "/plot-model.png", "PNG"));

  ScopedModalObserver observer([&](CDialog& dialog) {
    QTest::qWait(50);
    EXPECT_TRUE(dialog.GetWidget()->grab().save(dir_ + "/model-parameters.png", "PNG"));
    dialog.EndDialog(IDCANCEL);
  });
  responder_.ChooseMenu(ID_MODEL_PARAMETERS);
  RightClickPlot();
  EXPECT_TRUE(responder_.boxes.empty());
}

}  // namespace
