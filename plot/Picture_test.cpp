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
    m_dir = QString::fromLocal8Bit(dir);
    m_pDlg = new CDrawDlg;
    ASSERT_TRUE(m_pDlg->Create(CDrawDlg::IDD, nullptr));
    ASSERT_EQ(m_pDlg->LoadResult(result), 1);
  }
  void TearDown() override {
    if (m_pDlg != nullptr) m_pDlg->DestroyWindow();
  }

  void Show() {
    m_pDlg->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDlg->GetWidget()));
  }

  // A right click in the middle of the plot area, as the user gives it.
  void RightClickPlot() {
    CRect plot;
    m_pDlg->GetDlgItem(IDC_PLOT_AREA)->GetWindowRect(&plot);
    m_pDlg->ScreenToClient(&plot);
    QTest::mouseClick(m_pDlg->GetWidget()->windowHandle(), Qt::RightButton, {},
                      QPoint(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2));
  }

  QString m_dir;
  TestResponder m_responder;
  CDrawDlg* m_pDlg = nullptr;
};

TEST_F(PlotPicture, DISABLED_SavedFromTheContextMenu) {
  m_pDlg->m_listItems.SetSel(-1, TRUE);  // the density and every property
  Show();
  m_responder.ChooseMenu(ID_SAVE_PICTURE);
  m_responder.AnswerFile(CString((m_dir + "/plot.png").toStdString()));
  RightClickPlot();
  EXPECT_TRUE(m_responder.fileAnswers.empty());
  EXPECT_TRUE(m_responder.boxes.empty());
}

TEST_F(PlotPicture, DISABLED_WindowWithTheBestFit) {
  m_pDlg->m_listItems.SetSel(0, FALSE);  // every property, no density bars
  for (int entry = 1; entry < m_pDlg->m_listItems.GetCount(); ++entry) {
    m_pDlg->m_listItems.SetSel(entry, TRUE);
  }
  Show();
  m_responder.ChooseMenu(ID_MODEL_BEST);
  RightClickPlot();
  ASSERT_EQ(m_pDlg->GetModel(), ID_MODEL_BEST);
  QTest::qWait(50);
  EXPECT_TRUE(m_pDlg->GetWidget()->grab().save(m_dir + "/plot-model.png", "PNG"));

  ScopedModalObserver observer([&](CDialog& dialog) {
    QTest::qWait(50);
    EXPECT_TRUE(dialog.GetWidget()->grab().save(m_dir + "/model-parameters.png", "PNG"));
    dialog.EndDialog(IDCANCEL);
  });
  m_responder.ChooseMenu(ID_MODEL_PARAMETERS);
  RightClickPlot();
  EXPECT_TRUE(m_responder.boxes.empty());
}

}  // namespace
