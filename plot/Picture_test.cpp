// Renders the README's plot picture through the plot window's own "Save
// Picture..." entry. Disabled in ordinary test runs; plot/make_picture.sh
// runs it with DALK_PICTURE_RESULT (a result file) and DALK_PICTURE_PNG (the
// picture to write) set.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "platform/ui/testing/TestResponder.h"
#include "plot/DrawDlg.h"
#include "plot/DrawDlgTemplate.h"

TEST(PlotPicture, DISABLED_SavedFromTheContextMenu) {
  const char* result = std::getenv("DALK_PICTURE_RESULT");
  const char* png = std::getenv("DALK_PICTURE_PNG");
  ASSERT_TRUE(result != nullptr && png != nullptr)
      << "set DALK_PICTURE_RESULT and DALK_PICTURE_PNG (see plot/make_picture.sh)";
  TestResponder responder;
  auto* dlg = new CDrawDlg;
  ASSERT_TRUE(dlg->Create(CDrawDlg::IDD, nullptr));
  ASSERT_EQ(dlg->LoadResult(result), 1);
  dlg->m_listItems.SetSel(-1, TRUE);  // the density and every property
  dlg->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg->GetWidget()));

  responder.ChooseMenu(ID_SAVE_PICTURE);
  responder.AnswerFile(png);
  CRect plot;
  dlg->GetDlgItem(IDC_PLOT_AREA)->GetWindowRect(&plot);
  dlg->ScreenToClient(&plot);
  QTest::mouseClick(dlg->GetWidget()->windowHandle(), Qt::RightButton, {},
                    QPoint(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2));
  EXPECT_TRUE(responder.fileAnswers.empty());
  EXPECT_TRUE(responder.boxes.empty());
  dlg->DestroyWindow();
}
