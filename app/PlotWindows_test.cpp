// The plot and viewer buttons of the main window, end to end: a point file
// is loaded and analysed through the real dialogs, then plot windows and
// the file viewer are opened from the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DalkDlg.h"
#include "app/DataDlg.h"
#include "app/FileView.h"
#include "app/PlotWindowPlacement.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "platform/base/Trace.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WorkArea.h"
#include "platform/ui/testing/OffscreenScreens.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/DrawDlg.h"
#include "plot/DrawDlgTemplate.h"

namespace {

// Every plot window that exists, shown or hidden.
std::vector<CDrawDlg*> PlotWindows() {
  std::vector<CDrawDlg*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* plot = dynamic_cast<CDrawDlg*>(CWnd::FromWidget(widget))) windows.push_back(plot);
  }
  return windows;
}

std::vector<CDrawDlg*> ShownPlotWindows() {
  std::vector<CDrawDlg*> shown;
  for (CDrawDlg* plot : PlotWindows()) {
    if (plot->IsWindowVisible()) shown.push_back(plot);
  }
  return shown;
}

std::vector<int> SelectedEntries(CDrawDlg& plot) {
  std::vector<int> selected;
  for (int i = 0; i < plot.m_listItems.GetCount(); ++i) {
    if (plot.m_listItems.GetSel(i) > 0) selected.push_back(i);
  }
  return selected;
}

std::vector<DrawCall> RecordPaint(CDrawDlg& plot) {
  CRecordingDC dc;
  plot.DrawGraph(&dc, 9, 5);
  plot.DrawLabels(&dc, 9, 5);
  return dc.GetCalls();
}

class PlotWindowsTest : public ::testing::Test {
 protected:
  // Runs the main window modally with `script`; closes it with Exit after.
  // `afterModal` runs once DoModal has returned, before the window object
  // is destroyed.
  void Run(
      const std::function<void(CDalkDlg&)>& script,
      const std::function<void()>& afterModal = [] {}) {
    CDalkDlg dlg;
    RunModal(
        dlg, script, [](CDalkDlg& main) { Click(main, IDC_EXIT); },
        [this](CDialog& dialog) {
          if (auto* data = dynamic_cast<CDataDlg*>(&dialog)) {
            // Planar coordinates, property V.
            Click(*data, IDC_RADIO_XY);
            ClickListItem(*data, IDC_PROPERTIES, 2);
            Click(*data, IDC_OK_BUTTON);
          } else if (auto* viewer = dynamic_cast<CFileView*>(&dialog)) {
            onViewer(*viewer);
            viewer->EndDialog(IDCANCEL);
          } else {
            ADD_FAILURE() << "unexpected modal dialog";
            dialog.EndDialog(IDCANCEL);
          }
        });
    afterModal();
  }

  // Loads the three points and analyses them with interval 10 up to
  // `maxDistance`.
  void LoadAndGo(CDalkDlg& dlg, const std::string& maxDistance) {
    responder_.AnswerFile(input_);
    ClickAndReturn(dlg, IDC_BROWSE);
    Analyse(dlg, maxDistance);
  }

  void Analyse(CDalkDlg& dlg, const std::string& maxDistance) {
    TypeInto(dlg, IDC_SEMI_INTERVAL, "10");
    PressKey(dlg, IDC_SEMI_INTERVAL, Qt::Key_Return);
    TypeInto(dlg, IDC_MAX_DISTANCE, maxDistance);
    PressKey(dlg, IDC_MAX_DISTANCE, Qt::Key_Return);
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.MessageTexts().back(), "Output:" + folder_.PathOf("wells.svg"));
    responder_.boxes.clear();
  }

  // Presses the plot button; returns the plot windows shown afterwards.
  std::vector<CDrawDlg*> Plot(CDalkDlg& dlg) {
    Click(dlg, IDC_PLOT);
    return ShownPlotWindows();
  }

  TempFolder folder_;
  TestResponder responder_;
  CString input_ = folder_.Write("wells.txt", kWorkedExample);
  std::function<void(CFileView&)> onViewer = [](CFileView&) {};
};

}  // namespace

TEST_F(PlotWindowsTest, TwoPlotWindowsAreUnchangedByALaterRun) {
  Run([&](CDalkDlg& dlg) {
    LoadAndGo(dlg, "40");
    const std::vector<CDrawDlg*> first = Plot(dlg);
    ASSERT_EQ(first.size(), 1u);
    CDrawDlg& a = *first[0];
    EXPECT_EQ(ControlText(a, IDC_INTERVAL), "10m");
    EXPECT_EQ(ControlText(a, IDC_MAX), "40m");
    EXPECT_EQ(SelectedEntries(a), std::vector<int>{0});
    const std::vector<DrawCall> paintA = RecordPaint(a);

    // A second window on the same result, then a run that rewrites it.
    ASSERT_EQ(Plot(dlg).size(), 2u);
    Analyse(dlg, "20");
    std::vector<CDrawDlg*> all = Plot(dlg);
    ASSERT_EQ(all.size(), 3u);
    int longer = 0, shorter = 0;
    for (CDrawDlg* plot : all) {
      const std::string max = ControlText(*plot, IDC_MAX);
      longer += max == "40m" && plot->m_data.rows() == 5;
      shorter += max == "20m" && plot->m_data.rows() == 3;
    }
    EXPECT_EQ(longer, 2);
    EXPECT_EQ(shorter, 1);
    EXPECT_EQ(RecordPaint(a), paintA);
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

// Each plot window goes where PlacePlotWindow puts it, frame included:
// beside the main window where the screen has room, a cascade step from the
// last, on the screen.
TEST_F(PlotWindowsTest, PlotWindowsArePlacedBesideTheMainWindowAndCascaded) {
  Run([&](CDalkDlg& dlg) {
    LoadAndGo(dlg, "40");
    const CRect area = GetWorkArea(&dlg);
    CRect main;
    dlg.GetWindowRect(&main);
    std::optional<CRect> last;
    std::vector<CDrawDlg*> known;
    for (int i = 0; i < 3; ++i) {
      Click(dlg, IDC_PLOT);
      std::vector<CDrawDlg*> shown = ShownPlotWindows();
      ASSERT_EQ(shown.size(), static_cast<size_t>(i + 1));
      CDrawDlg* newest = nullptr;
      for (CDrawDlg* plot : shown) {
        if (std::find(known.begin(), known.end(), plot) == known.end()) newest = plot;
      }
      ASSERT_NE(newest, nullptr);
      known.push_back(newest);
      CRect r;
      newest->GetWindowRect(&r);
      const CRect expected = PlacePlotWindow(main, r, last, area);
      EXPECT_EQ(r, expected) << "window " << i;
      last = expected;
    }
  });
}

// With the main window near a screen's lower right corner, each plot window
// opens a step on from the last one and wholly on that screen, frame
// included: on the primary screen and on a second one beside it.
TEST_F(PlotWindowsTest, PlotWindowsStepOnAndStayWhollyOnTheScreen) {
  const QRect primary(0, 0, 1280, 720), second(1280, 0, 1024, 768);
  const ScopedOffscreenScreens screens({primary, second});
  ASSERT_TRUE(screens.Active());
  for (const QRect& screen : {primary, second}) {
    SCOPED_TRACE(screen.x());
    Run([&](CDalkDlg& dlg) {
      LoadAndGo(dlg, "40");
      CRect main;
      dlg.GetWindowRect(&main);
      const CRect corner(screen.right() - 40 - main.Width(), screen.bottom() - 60 - main.Height(),
                         screen.right() - 40, screen.bottom() - 60);
      dlg.MoveWindow(&corner);
      QApplication::processEvents();
      const CRect area = GetWorkArea(&dlg);
      ASSERT_EQ(area, CRect(screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1));
      std::vector<CDrawDlg*> known;
      std::vector<CRect> placed;
      for (int i = 0; i < 6; ++i) {
        Click(dlg, IDC_PLOT);
        CDrawDlg* newest = nullptr;
        for (CDrawDlg* plot : ShownPlotWindows()) {
          if (std::find(known.begin(), known.end(), plot) == known.end()) newest = plot;
        }
        ASSERT_NE(newest, nullptr) << "window " << i;
        known.push_back(newest);
        CRect r;
        newest->GetWindowRect(&r);
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right &&
                    r.bottom <= area.bottom)
            << "window " << i << " at " << r.left << "," << r.top << " " << r.Width() << "x"
            << r.Height();
        if (!placed.empty()) {
          EXPECT_EQ(r.left - placed.back().left, kPlotCascadeStep) << "window " << i;
          EXPECT_LE(r.top - placed.back().top, kPlotCascadeStep) << "window " << i;
        }
        placed.push_back(r);
      }
    });
  }
}

TEST_F(PlotWindowsTest, ClosingAndPlottingAgainGivesANewWindowWithTheFirstEntry) {
  Run([&](CDalkDlg& dlg) {
    LoadAndGo(dlg, "40");
    const std::vector<CDrawDlg*> first = Plot(dlg);
    ASSERT_EQ(first.size(), 1u);
    CDrawDlg* closed = first[0];
    ClickListItem(*closed, IDC_LIST_ITEMS, 1);
    ClickListItem(*closed, IDC_LIST_ITEMS, 0);
    ASSERT_EQ(SelectedEntries(*closed), std::vector<int>{1});
    closed->GetWidget()->close();  // the close box
    EXPECT_TRUE(ShownPlotWindows().empty());
    EXPECT_EQ(PlotWindows().size(), 1u);  // hidden, not destroyed

    const std::vector<CDrawDlg*> again = Plot(dlg);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0], closed);
    EXPECT_EQ(SelectedEntries(*again[0]), std::vector<int>{0});
  });
}

TEST_F(PlotWindowsTest, VanishedResultFileGivesAMessageAndNoWindow) {
  Run([&](CDalkDlg& dlg) {
    LoadAndGo(dlg, "40");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder_.PathOf("wells.svg").str())));
    std::vector<std::string> trace;
    {
      const ScopedTraceSink sink([&](const std::string& line) { trace.push_back(line); });
      EXPECT_TRUE(Plot(dlg).empty());
    }
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "File Format Incorrect.");
    EXPECT_EQ(responder_.boxes[0].type, MB_OK);
    EXPECT_NE(responder_.boxes[0].owner, &dlg);  // the plot window's own box
    // The window was destroyed unseen and deleted itself with its table.
    EXPECT_TRUE(PlotWindows().empty());
    EXPECT_EQ(trace, std::vector<std::string>{"CDATAFILE DECONSTRUCT\n"});
    // The main window carries on: the plot button works again.
    Analyse(dlg, "40");
    EXPECT_EQ(Plot(dlg).size(), 1u);
  });
}

TEST_F(PlotWindowsTest, PlotWindowsAreDestroyedWithTheMainWindow) {
  std::vector<std::string> trace;
  const ScopedTraceSink sink([&](const std::string& line) { trace.push_back(line); });
  Run(
      [&](CDalkDlg& dlg) {
        LoadAndGo(dlg, "40");
        ASSERT_EQ(Plot(dlg).size(), 1u);
        ASSERT_EQ(Plot(dlg).size(), 2u);
        ShownPlotWindows()[0]->GetWidget()->close();  // one hidden, one shown
        trace.clear();
      },
      [&] {
        // The main window is gone, its object not yet: each plot window
        // deleted itself and its table.
        EXPECT_TRUE(PlotWindows().empty());
        EXPECT_EQ(trace,
                  (std::vector<std::string>{"CDATAFILE DECONSTRUCT\n", "CDATAFILE DECONSTRUCT\n"}));
      });
}

TEST_F(PlotWindowsTest, ViewerShowsTheInputAndListsTheResult) {
  bool viewed = false;
  onViewer = [&](CFileView& viewer) {
    viewed = true;
    CString first, second;
    viewer.m_cmbFiles.GetLBText(0, first);
    viewer.m_cmbFiles.GetLBText(1, second);
    EXPECT_EQ(first, folder_.PathOf("wells.svg"));
    EXPECT_EQ(second, input_);
    EXPECT_EQ(viewer.m_edtText.GetText(), kWorkedExample);
  };
  Run([&](CDalkDlg& dlg) {
    LoadAndGo(dlg, "40");
    ClickAndReturn(dlg, IDC_VIEW_FILE);
  });
  EXPECT_TRUE(viewed);
  EXPECT_TRUE(responder_.boxes.empty());
}
