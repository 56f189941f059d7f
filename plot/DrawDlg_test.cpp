#include "plot/DrawDlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/fit/FitSummary.h"
#include "analysis/fit/ModelString.h"
#include "analysis/fit/NestedModel.h"
#include "analysis/kriging/CrossValidation.h"
#include "analysis/run/FitTable.h"
#include "analysis/run/RunAnalysis.h"
#include "platform/base/Trace.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/ControlState.h"
#include "platform/ui/testing/ImageInk.h"
#include "platform/ui/testing/PdfPages.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/DrawDlgTemplate.h"
#include "plot/DrawingTestSupport.h"
#include "plot/FitModelDlg.h"
#include "plot/FitModelDlgTemplate.h"
#include "plot/KrigingDlg.h"
#include "plot/KrigingDlgTemplate.h"
#include "plot/ModelCurve.h"
#include "plot/ModelDlg.h"
#include "plot/ModelDlgTemplate.h"
#include "plot/PictureFile.h"
#include "plot/PlotScale.h"
#include "plot/ResultFixture.h"

namespace {

std::string ControlText(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return text.str();
}

QWidget* ControlWidget(const CWnd& dialog, int id) { return dialog.GetDlgItem(id)->GetWidget(); }

constexpr int kBlack = 0;
constexpr int kRed = 0x0000FF;
constexpr int kGrey = 0xC8C8C8;
constexpr int kHatchGreen = 0x000A00;

// Eleven lag classes 250 m apart. The relative density (column 3) is chosen
// so that its bar heights are exact: 0 at row 0, 50 at rows 4 and 5. The
// relative semivariogram (column 4) spans 0.01 .. 2, so the range is 0 .. 2.
const std::vector<double> kDensity = {0,     0.125, 0.25,  0.375,  0.5,    0.5,
                                      0.375, 0.25,  0.125, 0.0625, 0.03125};
const std::vector<double> kRelative = {0.01, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 1.0, 0.5};

std::string ElevenRows() {
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 10; ++k)
    rows.push_back({250.0 * k, 10.0 + k, 3.0, kDensity[k], kRelative[k]});
  return ResultText({"V"}, rows);
}

// Ten lag classes 100 m apart with relative values up to 1.23: range 0 .. 1.5.
std::string TenRows() {
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 9; ++k) rows.push_back({100.0 * k, 1, 0.5, 0.1, 0.123 * k + 0.1});
  return ResultText({"V"}, rows);
}

// A plot window on the heap, created hidden and loaded from its own result
// file; destroyed (and so deleted) at the end unless the test did it.
class PlotWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (dlg_ != nullptr) dlg_->DestroyWindow();
  }

  // Creates the window and loads `text`; returns LoadResult's value.
  int Open(const std::string& text) {
    file_.Write(text);
    dlg_ = new CDrawDlg;
    EXPECT_TRUE(dlg_->Create(CDrawDlg::IDD, nullptr));
    return dlg_->LoadResult(file_.Path());
  }

  CRect ClientRect(int id) {
    CRect r;
    dlg_->GetDlgItem(id)->GetWindowRect(&r);
    dlg_->ScreenToClient(&r);
    return r;
  }

  std::vector<DrawCall> RecordGraph() {
    CRecordingDC dc;
    dlg_->DrawGraph(&dc, 9, 5);
    return dc.GetCalls();
  }

  // A right click in the middle of the plot area, through the window as the
  // platform delivers it, so that Qt turns it into a context menu request.
  void RightClickPlot() {
    const CRect plot = ClientRect(IDC_PLOT_AREA);
    QTest::mouseClick(dlg_->GetWidget()->windowHandle(), Qt::RightButton, {},
                      QPoint(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2));
  }

  std::vector<DrawCall> RecordLabels() {
    CRecordingDC dc;
    dlg_->DrawLabels(&dc, 9, 5);
    return dc.GetCalls();
  }

  TestResponder responder_;
  ResultFixture file_;
  CDrawDlg* dlg_ = nullptr;
};

std::vector<DrawCall> Without(const std::vector<DrawCall>& calls, const std::string& op) {
  std::vector<DrawCall> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
               [&](const DrawCall& c) { return c.op != op; });
  return out;
}

// One thing a drawing put on the surface, with what was in effect when it
// did: the control whose box the logical coordinates map onto, and the pen,
// brush or font. So a test states what shows where, not the calls that got
// it there.
struct Drawn {
  std::string what;       // "text", "line", "frame" or "fill"
  std::vector<int> at;    // logical: x, y (text); x1, y1, x2, y2 (the others)
  std::string text;       // a text's text; a font's face
  std::vector<int> look;  // text: font height, escapement, weight, background mode;
                          // line, frame: pen style, colour; fill: brush style, hatch, colour
  CRect area;             // the device rectangle the logical box maps onto
  CSize box;              // the logical box: width, height (y up)
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend bool operator<(const Drawn& a, const Drawn& b) {
    return std::tie(a.what, a.text, a.at, a.look) < std::tie(b.what, b.text, b.at, b.look);
  }
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  out << d.what << " \"" << d.text << "\" at";
  for (int v : d.at) out << " " << v;
  out << " look";
  for (int v : d.look) out << " " << v;
  return out << " in (" << d.area.left << ", " << d.area.top << ", " << d.area.right << ", "
             << d.area.bottom << ") box " << d.box.cx << " x " << d.box.cy;
}

// Replays recorded calls on a model of the surface's state.
struct Replay {
  explicit Replay(const std::vector<DrawCall>& calls) {
    for (const DrawCall& c : calls) {
      const std::vector<int>& a = c.args;
      if (c.op == "SetViewportExt") {
        viewportExt = {a[0], a[1]};
      } else if (c.op == "SetViewportOrg") {
        viewportOrg = {a[0], a[1]};
      } else if (c.op == "SetWindowExt") {
        windowExt = {a[0], a[1]};
      } else if (c.op == "SelectPen") {
        pen = {a[0], a[2]};
      } else if (c.op == "SelectFont") {
        font = {a[0], a[2], a[4]};
        face = c.text;
      } else if (c.op == "SetBkMode") {
        bkMode = a[0];
      } else if (c.op == "MoveTo") {
        position = {a[0], a[1]};
      } else if (c.op == "LineTo") {
        Add("line", {position.x, position.y, a[0], a[1]}, "", pen);
        position = {a[0], a[1]};
      } else if (c.op == "Rectangle") {
        Add("frame", a, "", pen);
      } else if (c.op == "FillRect") {
        Add("fill", {a[0], a[1], a[2], a[3]}, "", {a[4], a[5], a[6]});
      } else if (c.op == "TextOut") {
        std::vector<int> look = font;
        look.push_back(bkMode);
        Add("text", a, c.text + " / " + face, look);
      }
    }
  }

  void Add(const char* what, std::vector<int> at, const std::string& text, std::vector<int> look) {
    // The viewport's origin is the box's lower left corner (y up).
    const CRect area(viewportOrg.x, viewportOrg.y - viewportExt.cy, viewportOrg.x + viewportExt.cx,
                     viewportOrg.y);
    drawn.push_back(
        {what, std::move(at), text, std::move(look), area, {windowExt.cx, -windowExt.cy}});
  }

  std::vector<Drawn> Of(const std::string& what) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn) {
      if (d.what == what) out.push_back(d);
    }
    return out;
  }

  std::vector<Drawn> drawn;
  // The state in effect, as a new surface starts.
  CSize viewportExt{1, 1}, windowExt{1, 1};
  CPoint viewportOrg, position;
  std::vector<int> pen{PS_SOLID, kBlack};
  std::vector<int> font{0, 0, FW_NORMAL};
  std::string face;
  int bkMode = OPAQUE;
};

std::vector<Drawn> Sorted(std::vector<Drawn> drawn) {
  std::sort(drawn.begin(), drawn.end());
  return drawn;
}

}  // namespace

TEST_F(PlotWindowTest, TemplateHasEveryControlHiddenOrShownAsLaidOut) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  CString caption;
  dlg_->GetWindowText(caption);
  EXPECT_EQ(caption, "Dalk Plot");
  EXPECT_FALSE(dlg_->IsWindowVisible());

  for (int id : {IDC_LIST_ITEMS, IDC_INTERVAL, IDC_MAX}) {
    ASSERT_NE(dlg_->GetDlgItem(id), nullptr) << id;
  }
  for (int id : {IDC_PLOT_AREA, IDC_LEFT_TITLE, IDC_BOTTOM_TITLE, IDC_VALUE_SCALE, IDC_TOP_TITLE}) {
    CWnd* region = dlg_->GetDlgItem(id);
    ASSERT_NE(region, nullptr) << id;
    EXPECT_FALSE(region->IsWindowEnabled()) << id;
  }
  for (int id : {IDC_EDIT1, IDC_EDIT2, IDC_EDIT3, IDC_REDRAW_AREA}) {
    ASSERT_NE(dlg_->GetDlgItem(id), nullptr) << id;
  }
  EXPECT_TRUE(dlg_->GetDlgItem(IDC_REDRAW_AREA)->IsWindowEnabled());

  dlg_->ShowWindow(SW_SHOWNORMAL);
  for (int id : {IDC_LIST_ITEMS, IDC_INTERVAL, IDC_MAX}) {
    EXPECT_TRUE(dlg_->GetDlgItem(id)->IsWindowVisible()) << id;
  }
  for (int id : {IDC_PLOT_AREA, IDC_LEFT_TITLE, IDC_BOTTOM_TITLE, IDC_VALUE_SCALE, IDC_TOP_TITLE,
                 IDC_EDIT1, IDC_EDIT2, IDC_EDIT3, IDC_REDRAW_AREA}) {
    EXPECT_FALSE(dlg_->GetDlgItem(id)->IsWindowVisible()) << id;
  }
  // The regions sit side by side as in the template: value scale strip just
  // left of the plot area, title strips above and below it, all inside the
  // redraw area but for the lower part of the bottom strip.
  const CRect plot = ClientRect(IDC_PLOT_AREA);
  const CRect scale = ClientRect(IDC_VALUE_SCALE);
  const CRect redraw = ClientRect(IDC_REDRAW_AREA);
  EXPECT_EQ(scale.top, plot.top);
  EXPECT_LT(scale.left, plot.left);
  EXPECT_LT(ClientRect(IDC_TOP_TITLE).top, plot.top);
  EXPECT_GT(ClientRect(IDC_BOTTOM_TITLE).top, plot.bottom);
  EXPECT_LT(redraw.left, ClientRect(IDC_LEFT_TITLE).left);
  EXPECT_GT(redraw.right, plot.right);
  EXPECT_LT(redraw.bottom, ClientRect(IDC_BOTTOM_TITLE).bottom);
}

// Resized by the user, the drawing regions grow with the window, the list
// keeps its width, every text keeps its size and a saved picture follows
// the window; back at its size as opened it draws as it did then.
TEST_F(PlotWindowTest, ResizedTheDrawingGrowsAndTheTextsKeepTheirSizes) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  QWidget* window = dlg_->GetWidget();
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Never smaller than the template; larger as the user likes.
  EXPECT_LE(window->minimumWidth(), window->width());
  EXPECT_EQ(window->minimumHeight(), window->height());
  EXPECT_GT(window->maximumWidth(), window->width());
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QSize opened = window->size();
  const std::vector<DrawCall> paintAsOpened = RecordLabels();
  const auto textSizes = [this] {
    CTextBoundsDC dc;
    dlg_->DrawLabels(&dc, 9, 5);
    std::vector<std::pair<int, int>> sizes;
    for (const CTextBoundsDC::Text& text : dc.GetTexts()) {
      sizes.emplace_back(text.bounds.Width(), text.bounds.Height());
    }
    return sizes;
  };
  const auto sizesAsOpened = textSizes();
  const int ids[] = {IDC_PLOT_AREA, IDC_LIST_ITEMS,  IDC_BOTTOM_TITLE,
                     IDC_TOP_TITLE, IDC_VALUE_SCALE, IDC_LEFT_TITLE};
  std::map<int, CRect> before;
  for (int id : ids) before[id] = ClientRect(id);
  QTemporaryDir dir;
  ASSERT_TRUE(dlg_->SavePicture(CString(dir.filePath("small.png").toStdString())));

  const int dx = 200, dy = 120;
  window->resize(opened.width() + dx, opened.height() + dy);
  QTest::qWait(20);
  const auto grown = [&](int id, int left, int top, int right, int bottom) {
    const CRect& b = before[id];
    EXPECT_EQ(ClientRect(id), CRect(b.left + left, b.top + top, b.right + right, b.bottom + bottom))
        << id;
  };
  grown(IDC_PLOT_AREA, 0, 0, dx, dy);
  grown(IDC_LIST_ITEMS, 0, 0, 0, dy);
  grown(IDC_BOTTOM_TITLE, 0, dy, dx, dy);
  grown(IDC_TOP_TITLE, 0, 0, dx, 0);
  grown(IDC_VALUE_SCALE, 0, 0, 0, dy);
  grown(IDC_LEFT_TITLE, 0, 0, 0, dy);
  const auto sizesGrown = textSizes();
  ASSERT_EQ(sizesGrown.size(), sizesAsOpened.size());
  for (size_t i = 0; i < sizesGrown.size(); ++i) {
    EXPECT_NEAR(sizesGrown[i].first, sizesAsOpened[i].first, 1) << "text " << i;
    EXPECT_NEAR(sizesGrown[i].second, sizesAsOpened[i].second, 1) << "text " << i;
  }
  ASSERT_TRUE(dlg_->SavePicture(CString(dir.filePath("large.png").toStdString())));
  const QImage small(dir.filePath("small.png")), large(dir.filePath("large.png"));
  // A text may land a pixel off where the grown boxes round.
  EXPECT_NEAR(large.width() - small.width(), CDrawDlg::kPictureScale * dx,
              2 * CDrawDlg::kPictureScale);
  EXPECT_NEAR(large.height() - small.height(), CDrawDlg::kPictureScale * dy,
              2 * CDrawDlg::kPictureScale);

  window->resize(opened);
  QTest::qWait(20);
  for (int id : ids) EXPECT_EQ(ClientRect(id), before[id]) << id;
  EXPECT_EQ(RecordLabels(), paintAsOpened);

  // Maximised, the plot area takes the room the screen gives.
  dlg_->ShowWindow(SW_SHOWMAXIMIZED);
  QTest::qWait(20);
  EXPECT_GT(ClientRect(IDC_PLOT_AREA).Width(), before[IDC_PLOT_AREA].Width());
  EXPECT_EQ(ClientRect(IDC_LIST_ITEMS).Width(), before[IDC_LIST_ITEMS].Width());
}

TEST_F(PlotWindowTest, LoadResultFillsListLabelsAndRange) {
  ASSERT_EQ(Open(ResultText({"Cu", "Zn"}, {{0, 0, 0, 0, 0, 0, 0}, {250, 3, 1, 2, 0.2, 1.23, 0.4}})),
            1);
  CListBox& list = dlg_->m_listItems;
  ASSERT_EQ(list.GetCount(), 3);
  const char* names[] = {"Density", "Cu", "Zn"};
  auto* view = qobject_cast<QListWidget*>(list.GetWidget());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->item(i)->text(), names[i]);
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_GT(list.GetSel(0), 0);
  CString interval, max;
  dlg_->GetDlgItem(IDC_INTERVAL)->GetWindowText(interval);
  dlg_->GetDlgItem(IDC_MAX)->GetWindowText(max);
  EXPECT_EQ(interval, "250m");
  EXPECT_EQ(max, "250m");
  EXPECT_EQ(dlg_->m_dYMin, 0.0);
  EXPECT_EQ(dlg_->m_dYMax, 1.5);
  EXPECT_TRUE(responder_.boxes.empty());
}

TEST_F(PlotWindowTest, UnreadableResultIsRefusedWithNothingChanged) {
  for (const char* text : {"", "Dis Density\n0 0\n"}) {
    file_.Write(text);
    auto* dlg = new CDrawDlg;
    ASSERT_TRUE(dlg->Create(CDrawDlg::IDD, nullptr));
    EXPECT_EQ(dlg->LoadResult(file_.Path()), -1) << text;
    EXPECT_EQ(dlg->m_listItems.GetCount(), 0);
    CString interval;
    dlg->GetDlgItem(IDC_INTERVAL)->GetWindowText(interval);
    EXPECT_EQ(interval, "");
    dlg->DestroyWindow();
  }
  file_.Remove();
  auto* dlg = new CDrawDlg;
  ASSERT_TRUE(dlg->Create(CDrawDlg::IDD, nullptr));
  EXPECT_EQ(dlg->LoadResult(file_.Path()), -1);
  ASSERT_EQ(responder_.boxes.size(), 3u);
  for (const MessageBoxRequest& box : responder_.boxes) {
    EXPECT_EQ(box.text, "File Format Incorrect.");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.caption, AfxGetAppName());
  }
  EXPECT_EQ(responder_.boxes.back().owner, dlg);
  dlg->DestroyWindow();
}

TEST_F(PlotWindowTest, DrawGraphOfElevenRows) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->m_listItems.SetSel(1, TRUE);

  const Replay graph(RecordGraph());
  // Everything on the plot area's box of 100 x 50, y up.
  const CRect plot = ClientRect(IDC_PLOT_AREA);
  auto in = [&](const char* what, std::vector<int> at, std::vector<int> look) {
    return Drawn{what, std::move(at), "", std::move(look), plot, {100, 50}};
  };
  // The frame in the pen the surface had; dotted red grid lines at every
  // fifth of the height and ninth of the width; the dashed grey reference
  // line at relative value 1 (on the finer box of 10000 x 5000).
  std::vector<Drawn> expected = {in("frame", {0, 0, 100, 50}, {PS_SOLID, kBlack})};
  for (int y : {10, 20, 30, 40}) expected.push_back(in("line", {0, y, 100, y}, {PS_DOT, kRed}));
  for (int x : {11, 22, 33, 44, 55, 66, 77, 88}) {
    expected.push_back(in("line", {x, 0, x, 50}, {PS_DOT, kRed}));
  }
  expected.push_back(
      Drawn{"line", {0, 2500, 10000, 2500}, "", {PS_DASH, kGrey}, plot, {10000, 5000}});
  // Bars 5 wide, clipped at both edges; heights from the density's own
  // extremes 0 .. 0.5.
  const int bars[11][3] = {{0, 2, 0},    {7, 12, 12},  {17, 22, 25}, {27, 32, 37},
                           {37, 42, 50}, {47, 52, 50}, {57, 62, 37}, {67, 72, 25},
                           {77, 82, 12}, {87, 92, 6},  {97, 100, 3}};
  for (const auto& b : bars) {
    expected.push_back(in("fill", {b[0], 0, b[1], b[2]}, {BS_HATCHED, HS_BDIAGONAL, kHatchGreen}));
  }
  // Marks 2 wide and 1 high around (x, 25 v); the first one, 0.01 above the
  // lower end, has height 0.
  const int marks[11][4] = {{-1, 0, 1, 0},    {9, 5, 11, 6},    {19, 12, 21, 13}, {29, 18, 31, 19},
                            {39, 24, 41, 25}, {49, 30, 51, 31}, {59, 37, 61, 38}, {69, 43, 71, 44},
                            {79, 49, 81, 50}, {89, 24, 91, 25}, {99, 12, 101, 13}};
  for (const auto& m : marks) {
    expected.push_back(
        in("fill", {m[0], m[1], m[2], m[3]}, {BS_SOLID, 0, static_cast<int>(RGB(192, 75, 3))}));
  }
  EXPECT_EQ(Sorted(graph.drawn), Sorted(expected));

  // The bars and marks lie over the grid lines, and the marks over the bars.
  bool filled = false, marked = false;
  for (const Drawn& d : graph.drawn) {
    EXPECT_FALSE(filled && d.what == "line") << d;
    EXPECT_FALSE(marked && d.what == "fill" && d.look[0] != BS_SOLID) << d;
    filled = filled || d.what == "fill";
    marked = marked || (d.what == "fill" && d.look[0] == BS_SOLID);
  }
  // The surface gets its pen back.
  EXPECT_EQ(graph.pen, (std::vector<int>{PS_SOLID, kBlack}));
}

TEST_F(PlotWindowTest, WithNoEntrySelectedOnlyFrameGridAndReferenceLineAreDrawn) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->m_listItems.SetSel(1, TRUE);
  const std::vector<DrawCall> all = RecordGraph();
  dlg_->m_listItems.SetSel(-1, FALSE);
  const std::vector<DrawCall> none = RecordGraph();
  EXPECT_TRUE(Only(none, "FillRect").empty());
  EXPECT_EQ(none, Without(all, "FillRect"));
  // Tick labels and titles do not depend on the selection.
  const std::vector<DrawCall> labels = RecordLabels();
  dlg_->m_listItems.SetSel(0, TRUE);
  EXPECT_EQ(RecordLabels(), labels);
}

TEST_F(PlotWindowTest, MarkColoursFollowTheColumn) {
  // Three properties: relative columns 6, 7 and 8 for list entries 1 to 3.
  ASSERT_EQ(Open(ResultText({"A", "B", "C"}, {{0, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5},
                                              {10, 1, 1, 1, 1, 1, 0.7, 0.8, 0.9}})),
            1);
  dlg_->m_listItems.SetSel(0, FALSE);
  dlg_->m_listItems.SetSel(1, TRUE);
  dlg_->m_listItems.SetSel(3, TRUE);
  std::vector<int> colours;
  for (const DrawCall& c : Only(RecordGraph(), "FillRect")) colours.push_back(c.args[6]);
  const int a = static_cast<int>(RGB(168, 31, 11));
  const int c = static_cast<int>(RGB(0, 94, 26));
  EXPECT_EQ(colours, (std::vector<int>{a, a, c, c}));
}

TEST_F(PlotWindowTest, ReferenceLineIsDrawnOutsideTheRangeToo) {
  ASSERT_EQ(Open(ResultText({"V"}, {{0, 0, 0, 0, 0.1}, {10, 2, 1, 0.5, 0.4}})), 1);
  ASSERT_EQ(dlg_->m_dYMax, 0.5);
  const std::vector<DrawCall> lines = Only(RecordGraph(), "LineTo");
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines.back(), (DrawCall{"LineTo", {10000, 10000}, ""}));
}

// The rows of `image` in which at least `share` of the pixels have `colour`.
std::vector<int> RowsOf(const QImage& image, QRgb colour, double share) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    if (count >= share * image.width()) rows.push_back(y);
  }
  return rows;
}

// The sill line (relative value 1) stands where the value scale puts 1.0:
// two thirds up the plot area on a scale of 0 .. 1.5, to the pixel, at the
// size the window opened with, resized to any size, and in a picture.
TEST_F(PlotWindowTest, TheSillLineStandsWhereTheValueScalePutsOne) {
  ASSERT_EQ(Open(TenRows()), 1);
  ASSERT_EQ(dlg_->m_dYMin, 0.0);
  ASSERT_EQ(dlg_->m_dYMax, 1.5);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  QWidget* window = dlg_->GetWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QSize opened = window->size();
  for (const QSize& grown : {QSize(0, 0), QSize(200, 120), QSize(37, 53), QSize(3, 1)}) {
    window->resize(opened + grown);
    QTest::qWait(10);
    const CRect plot = ClientRect(IDC_PLOT_AREA);
    const double one = plot.bottom - 1.0 / 1.5 * plot.Height();
    std::vector<Drawn> sill;
    for (const Drawn& d : Replay(RecordGraph()).drawn) {
      if (d.what == "line" && d.look == std::vector<int>{PS_DASH, kGrey}) sill.push_back(d);
    }
    ASSERT_EQ(sill.size(), 1u);
    const Drawn& line = sill[0];
    EXPECT_EQ(line.at[1], line.at[3]);
    const double y =
        line.area.bottom - static_cast<double>(line.at[1]) * line.area.Height() / line.box.cy;
    EXPECT_NEAR(y, one, 0.5) << "grown by " << grown.width() << " x " << grown.height();
  }

  // In the picture, three pixels to the window's one, the sill line lies as
  // far below the plot area's frame as in the window.
  QTemporaryDir dir;
  const QString path = dir.filePath("sill.png");
  ASSERT_TRUE(dlg_->SavePicture(CString(path.toStdString())));
  const QImage picture(path);
  const CRect plot = ClientRect(IDC_PLOT_AREA);
  const int s = CDrawDlg::kPictureScale;
  const std::vector<int> frame =
      RowsOf(picture, qRgb(0, 0, 0), 0.5 * s * plot.Width() / picture.width());
  const std::vector<int> sill =
      RowsOf(picture, qRgb(200, 200, 200), 0.3 * s * plot.Width() / picture.width());
  ASSERT_FALSE(frame.empty());
  ASSERT_FALSE(sill.empty());
  EXPECT_NEAR(sill.front() - frame.front(), s * (1.0 - 1.0 / 1.5) * plot.Height(), s);
}

TEST_F(PlotWindowTest, DrawLabelsTicksAndTitles) {
  ASSERT_EQ(Open(TenRows()), 1);
  ASSERT_EQ(dlg_->m_dYMax, 1.5);
  const Replay labels(RecordLabels());
  // Every text on the box of 100 x 50 (y up) of its control, in thin Arial
  // on a transparent background; `height` in logical units, `escapement`
  // in tenths of a degree.
  auto text = [&](const std::string& shown, int x, int y, int height, int escapement, int id) {
    return Drawn{
        "text",         {x, y},   shown + " / Arial", {height, escapement, FW_THIN, TRANSPARENT},
        ClientRect(id), {100, 50}};
  };
  std::vector<Drawn> expected;
  // The distances along the plot area's lower edge, slanted by 35 degrees,
  // the last at its right end.
  const int xs[] = {11, 22, 33, 44, 55, 66, 77, 88, 100};
  for (int r = 0; r < 9; ++r) {
    expected.push_back(text(std::to_string(100 * (r + 1)), xs[r], 0, 2, 350, IDC_PLOT_AREA));
  }
  // The values up the scale beside it, every fifth of its height.
  const char* values[] = {"0.3", "0.6", "0.9", "1.2", "1.5"};
  for (int r = 0; r < 5; ++r) {
    expected.push_back(text(values[r], 0, 10 * (r + 1), 2, 0, IDC_VALUE_SCALE));
  }
  // The titles: below, above, and turned by 270 degrees at the side.
  expected.push_back(text("DISTANCE (m)", 45, 35, 30, 0, IDC_BOTTOM_TITLE));
  expected.push_back(text("DALK PLOT", 45, 50, 30, 0, IDC_TOP_TITLE));
  expected.push_back(text("Properties", 40, 22, 3, 2700, IDC_LEFT_TITLE));
  EXPECT_EQ(Sorted(labels.drawn), Sorted(expected));
  // The surface gets its font back.
  EXPECT_EQ(labels.font, (std::vector<int>{0, 0, FW_NORMAL}));
  EXPECT_EQ(labels.face, "");
}

TEST_F(PlotWindowTest, AnyTableTheLoaderAcceptsIsDrawn) {
  struct Case {
    const char* name;
    std::string text;
    int marks;  // mark fills with every entry selected
  } cases[] = {
      {"header only", ResultText({"V"}, {}), 0},
      {"one row", ResultText({"V"}, {{0, 4, 1, 0.5, 1.2}}), 1},
      {"all zero", ResultText({"V"}, {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}}), 2},
      {"equal density", ResultText({"V"}, {{0, 2, 1, 0.2, 1}, {10, 2, 1, 0.2, 1.4}}), 2},
      // The last column has no list entry and is not drawn.
      {"even columns", "Dis Density REL_Dis X\n0 0 0 1\n10 2 1 2\n", 0},
      // Ranges beyond a double: differences of +-1e308 overflow to infinity.
      {"huge values", "Dis Density V REL_Dis REL_V\n-1e308 1 1 1e308 -1e308\n1e308 2 1 0 1e308\n",
       2},
      {"equal distances", ResultText({"V"}, {{5, 1, 1, 0.1, 0.3}, {5, 2, 1, 0.2, 0.6}}), 2},
  };
  for (const Case& c : cases) {
    ASSERT_GE(Open(c.text), 1) << c.name;
    dlg_->m_listItems.SetSel(-1, TRUE);
    const std::vector<DrawCall> graph = RecordGraph();
    int marks = 0;
    for (const DrawCall& f : Only(graph, "FillRect")) marks += f.args[4] == BS_SOLID;
    EXPECT_EQ(marks, c.marks) << c.name;
    EXPECT_EQ(Only(RecordLabels(), "TextOut").size(), 17u) << c.name;
    // The same calls render on an image without trouble.
    QTemporaryDir dir;
    EXPECT_TRUE(dlg_->SavePicture(CString(dir.filePath("p.png").toStdString()))) << c.name;
    // And so do the curves of any model the table allows, inside the box.
    dlg_->SetModel(ID_MODEL_BEST);
    // (The dashed reference line shares their box, and may lie outside it.)
    bool curves = false;  // on the curves' logical box of 10000 x 5000
    bool dashed = false;
    for (const DrawCall& call : RecordGraph()) {
      if (call.op == "SetWindowExt") curves = call.args[0] == 10000;
      if (call.op == "SelectPen") dashed = call.args[0] == PS_DASH;
      if (!curves || dashed || (call.op != "LineTo" && call.op != "MoveTo")) continue;
      EXPECT_TRUE(call.args[0] >= 0 && call.args[0] <= 10000 && call.args[1] >= 0 &&
                  call.args[1] <= 5000)
          << c.name << " " << call;
    }
    EXPECT_TRUE(dlg_->SavePicture(CString(dir.filePath("m.png").toStdString()))) << c.name;
    dlg_->DestroyWindow();
    dlg_ = nullptr;
  }
}

// The pixels of `rect` (client coordinates) of the window as last painted.
QImage Painted(CDrawDlg& dlg, const CRect& rect) {
  QWidget* widget = dlg.GetWidget();
  QApplication::processEvents();
  const QImage all = widget->screen()->grabWindow(widget->winId()).toImage();
  return all.copy(rect.left, rect.top, rect.Width(), rect.Height());
}

TEST_F(PlotWindowTest, RepaintAfterASelectionChangeEqualsAFirstPaint) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  const CRect redraw = ClientRect(IDC_REDRAW_AREA);
  const QImage before = Painted(*dlg_, redraw);

  // The user clicks entry 1: only the redraw area is repainted.
  auto* view = qobject_cast<QAbstractItemView*>(dlg_->m_listItems.GetWidget());
  ASSERT_NE(view, nullptr);
  const QRect item = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  ASSERT_GT(dlg_->m_listItems.GetSel(1), 0);
  const QImage after = Painted(*dlg_, redraw);
  EXPECT_NE(after, before);

  ResultFixture file;
  file.Write(ElevenRows());
  auto* fresh = new CDrawDlg;
  ASSERT_TRUE(fresh->Create(CDrawDlg::IDD, nullptr));
  ASSERT_EQ(fresh->LoadResult(file.Path()), 1);
  fresh->m_listItems.SetSel(1, TRUE);
  fresh->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh->GetWidget()));
  EXPECT_EQ(Painted(*fresh, redraw), after);
  fresh->DestroyWindow();
}

// Larger fonts than the layout was made for: every text the drawing puts
// out shows whole inside the window and off its controls, whatever the
// labels, and the template's geometry stays but for the side title's strip
// and the window's size.
TEST_F(PlotWindowTest, TextsShowWholeInTheWindow) {
  auto rows = [](double step) {
    std::vector<std::vector<double>> table;
    for (int k = 0; k <= 10; ++k) table.push_back({step * k, 10.0 + k, 3.0, 0.1 * k, 0.1 * k});
    return ResultText({"V"}, table);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"up to 2500 m", ElevenRows()},
               {"up to 900 m", TenRows()},
               {"up to 1234560 m", rows(123456)},
               {"up to 0.00123 m", rows(0.000123)}};
  // The template as built, before any result made room for its texts.
  auto* bare = new CDrawDlg;
  ASSERT_TRUE(bare->Create(CDrawDlg::IDD, nullptr));
  for (const auto& c : cases) {
    ASSERT_EQ(Open(c.text), 1) << c.name;
    dlg_->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
    CRect client;
    dlg_->GetClientRect(&client);
    const QRect window(0, 0, client.Width(), client.Height());
    std::vector<QRect> shown;
    for (QWidget* control : dlg_->GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isVisible()) shown.push_back(control->geometry());
    }
    CTextBoundsDC dc;
    dlg_->DrawLabels(&dc, 9, 5);
    ASSERT_EQ(dc.GetTexts().size(), 17u);
    for (const CTextBoundsDC::Text& text : dc.GetTexts()) {
      const QRect r(text.bounds.left, text.bounds.top, text.bounds.Width(), text.bounds.Height());
      EXPECT_TRUE(window.contains(r)) << c.name << ": \"" << text.text.str() << "\"";
      for (const QRect& control : shown) {
        EXPECT_FALSE(r.intersects(control)) << c.name << ": \"" << text.text.str() << "\"";
      }
    }
    // On the screen: the window's right edge shows no text.
    const QImage edge = Painted(*dlg_, CRect(client.right - 1, 0, client.right, client.bottom));
    const QRgb background = dlg_->GetWidget()->palette().color(QPalette::Window).rgb();
    for (int y = 0; y < edge.height(); ++y) {
      ASSERT_EQ(edge.pixel(0, y), background) << c.name << ", " << y;
    }
    for (int id : {IDC_LIST_ITEMS, IDC_INTERVAL, IDC_MAX, IDC_PLOT_AREA, IDC_BOTTOM_TITLE,
                   IDC_VALUE_SCALE, IDC_TOP_TITLE, IDC_REDRAW_AREA}) {
      CRect r, t;
      dlg_->GetDlgItem(id)->GetWindowRect(&r);
      dlg_->ScreenToClient(&r);
      bare->GetDlgItem(id)->GetWindowRect(&t);
      bare->ScreenToClient(&t);
      EXPECT_EQ(r, t) << c.name << ": control " << id;
    }
    dlg_->DestroyWindow();
    dlg_ = nullptr;
  }
  bare->DestroyWindow();
}

TEST_F(PlotWindowTest, ClosingHidesAndDestroyingDeletes) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  dlg_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg_->IsWindowVisible());
  ASSERT_NE(dlg_->GetWidget(), nullptr);

  std::vector<std::string> trace;
  {
    const ScopedTraceSink sink([&](const std::string& line) { trace.push_back(line); });
    dlg_->DestroyWindow();
    dlg_ = nullptr;
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"CDATAFILE DECONSTRUCT\n"}));
}

TEST_F(PlotWindowTest, RightClickSavesThePictureAsPng) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.png");
  responder_.ChooseMenu(ID_SAVE_PICTURE);
  responder_.AnswerFile(CString(path.toStdString()));
  RightClickPlot();

  ASSERT_EQ(responder_.menus.size(), 1u);
  ASSERT_EQ(responder_.menus[0].items.size(), 4u);
  EXPECT_EQ(responder_.menus[0].items[0].text, "Save Picture...");
  ASSERT_EQ(responder_.fileDialogs.size(), 1u);
  EXPECT_FALSE(responder_.fileDialogs[0].open);
  EXPECT_EQ(responder_.fileDialogs[0].filter, kPictureFilter);
  // Suggested beside the result file, with its name.
  const std::filesystem::path result(file_.Path().str());
  EXPECT_EQ(responder_.fileDialogs[0].folder, CString(result.parent_path().string()));
  EXPECT_EQ(responder_.fileDialogs[0].fileName, CString(result.stem().string() + ".png"));

  // Three times the window's resolution: each pixel a block of 3 x 3.
  const int s = CDrawDlg::kPictureScale;
  ASSERT_EQ(s, 3);
  const QImage picture(path, "PNG");
  ASSERT_FALSE(picture.isNull());
  const CRect redraw = ClientRect(IDC_REDRAW_AREA);
  const CRect plot = ClientRect(IDC_PLOT_AREA);
  // The last distance label, "2500", reaches past the redraw area: the
  // picture is wider, and no text is cut at its edges, which stay white.
  EXPECT_GT(picture.width(), s * redraw.Width());
  for (int x = 0; x < picture.width(); ++x) {
    ASSERT_EQ(picture.pixel(x, 0), qRgb(255, 255, 255)) << x;
    ASSERT_EQ(picture.pixel(x, picture.height() - 1), qRgb(255, 255, 255)) << x;
  }
  for (int y = 0; y < picture.height(); ++y) {
    ASSERT_EQ(picture.pixel(0, y), qRgb(255, 255, 255)) << y;
    ASSERT_EQ(picture.pixel(picture.width() - 1, y), qRgb(255, 255, 255)) << y;
  }
  // The frame's lower left corner, relative to the picture's origin.
  const int cornerX = s * (plot.left - redraw.left), cornerY = s * (plot.bottom - 1 - redraw.top);
  for (int dy = 0; dy < s; ++dy) {
    for (int dx = 0; dx < s; ++dx) {
      EXPECT_EQ(picture.pixel(cornerX + dx, cornerY + dy), qRgb(0, 0, 0)) << dx << ", " << dy;
    }
  }
  EXPECT_EQ(picture.pixel(cornerX + s, cornerY - s), qRgb(255, 255, 255));
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  }
  EXPECT_TRUE(colours.count(qRgb(255, 0, 0)));  // grid
  EXPECT_TRUE(colours.count(qRgb(0, 10, 0)));   // hatch
  EXPECT_TRUE(colours.count(qRgb(255, 255, 255)));
  EXPECT_TRUE(responder_.boxes.empty());
}

// The name's ending chooses the format, in any case: the file starts as
// that format's files do, and a picture reads back at three times the
// window's size; any other ending is refused with the list of formats and
// writes nothing.
TEST_F(PlotWindowTest, ThePictureNamesEndingChoosesItsFormat) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->SetModel(ID_MODEL_EXPONENTIAL);
  QTemporaryDir dir;
  const struct {
    const char* name;
    QByteArray start;  // the format's signature; empty: refused
    const char* reader;
  } cases[] = {
      {"plot.png", "\x89PNG", "PNG"},
      {"plot.jpg", "\xFF\xD8\xFF", "JPEG"},
      {"PLOT2.JPEG", "\xFF\xD8\xFF", "JPEG"},
      {"plot.bmp", "BM", "BMP"},
      {"plot.tif", QByteArray("II*\0", 4), "TIFF"},
      {"plot.Tiff", QByteArray("II*\0", 4), "TIFF"},
      {"plot.pdf", "%PDF-", nullptr},
      {"PLOT2.PDF", "%PDF-", nullptr},
      {"plot.gif", "", nullptr},
      {"plot.svg", "", nullptr},
      {"plot", "", nullptr},
  };
  QSize pictureSize;
  for (const auto& c : cases) {
    responder_.boxes.clear();
    responder_.AnswerFile(CString(dir.filePath(c.name).toStdString()));
    dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_PICTURE, 0));
    QFile file(dir.filePath(c.name));
    if (c.start.isEmpty()) {
      EXPECT_FALSE(file.exists()) << c.name;
      ASSERT_EQ(responder_.MessageTexts(), std::vector<CString>{kPictureFormatsMessage}) << c.name;
      continue;
    }
    EXPECT_TRUE(responder_.boxes.empty()) << c.name;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.name;
    if (c.reader == nullptr) continue;
    const QImage picture(file.fileName(), c.reader);
    ASSERT_FALSE(picture.isNull()) << c.name;
    if (pictureSize.isEmpty()) pictureSize = picture.size();
    EXPECT_EQ(picture.size(), pictureSize) << c.name;
  }
  EXPECT_GE(pictureSize.width(), CDrawDlg::kPictureScale * ClientRect(IDC_REDRAW_AREA).Width());
  EXPECT_EQ(std::string(kPictureFormatsMessage),
            "A picture is saved as PNG (.png), JPEG (.jpg, .jpeg), BMP (.bmp), TIFF (.tif, "
            ".tiff) or PDF (.pdf): end its name with one of these.");
}

TEST_F(PlotWindowTest, SavingPictureCanBeCancelledAndReportsFailure) {
  ASSERT_EQ(Open(ElevenRows()), 1);
  QTemporaryDir dir;
  responder_.CancelFile();
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_PICTURE, 0));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(responder_.boxes.empty());

  responder_.AnswerFile(CString(dir.filePath("missing/plot.png").toStdString()));
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_PICTURE, 0));
  ASSERT_EQ(responder_.boxes.size(), 1u);
  EXPECT_EQ(responder_.boxes[0].text, "The picture could not be saved.");
  EXPECT_EQ(responder_.boxes[0].owner, dlg_);
}

namespace {

// Two properties over 21 lag classes 100 m apart: A follows an exponential
// model (nugget 0.2, partial sill 1, range 300) and has the sample variance
// 1.2; B is 0 everywhere, so it has no fit.
std::string ModelRows() {
  const VariogramModel a{VariogramModelKind::kExponential, 0.2, 1, 300};
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 20; ++k) {
    const double gamma = ModelValue(a, 100.0 * k);
    rows.push_back({100.0 * k, 50.0 + k, gamma, 0, 0.01 * k, gamma / 1.2, 0});
  }
  return ResultText({"A", "B"}, rows);
}

const int kColourA = static_cast<int>(RGB(243, 111, 6));  // column 5

// The pixels of `colour` in an image.
int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

}  // namespace

TEST_F(PlotWindowTest, FitModelSubmenuChoosesAndChecksTheModel) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->m_listItems.SetSel(1, TRUE);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  const QImage before = Painted(*dlg_, ClientRect(IDC_PLOT_AREA));

  responder_.ChooseMenu(ID_MODEL_EXPONENTIAL);
  RightClickPlot();
  ASSERT_EQ(responder_.menus.size(), 1u);
  const std::vector<MenuItem>& items = responder_.menus[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].text, "Fit Model");
  ASSERT_TRUE(items[1].popup);
  const char* names[] = {"None",     "Spherical", "Exponential",   "Gaussian",
                         "Best Fit", "",          "Other Model..."};
  const UINT ids[] = {ID_MODEL_NONE,     ID_MODEL_SPHERICAL, ID_MODEL_EXPONENTIAL,
                      ID_MODEL_GAUSSIAN, ID_MODEL_BEST,      0,
                      ID_MODEL_OTHER};
  ASSERT_EQ(items[1].submenu.size(), 7u);
  EXPECT_TRUE(items[1].submenu[5].separator);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(items[1].submenu[i].text, names[i]);
    EXPECT_EQ(items[1].submenu[i].id, ids[i]);
    EXPECT_EQ(items[1].submenu[i].checked, i == 0) << names[i];
  }
  EXPECT_EQ(items[2].text, "Model Parameters...");
  EXPECT_FALSE(items[2].enabled);
  // Without the points of this session's run there is nothing to krige.
  EXPECT_EQ(items[3].text, "Kriging Map...");
  EXPECT_EQ(items[3].id, ID_KRIGING_MAP);
  EXPECT_FALSE(items[3].enabled);

  EXPECT_EQ(dlg_->GetModel(), ID_MODEL_EXPONENTIAL);
  ASSERT_EQ(dlg_->GetFits().size(), 2u);
  const PropertyFit& a = dlg_->GetFits()[0];
  EXPECT_EQ(a.name, "A");
  ASSERT_EQ(a.fit.status, FitStatus::kOk);
  EXPECT_NEAR(a.fit.model.range, 300, 0.01);
  EXPECT_NEAR(a.variance, 1.2, 1e-7);
  EXPECT_EQ(dlg_->GetFits()[1].fit.status, FitStatus::kAllZero);
  // The window repaints with the curve.
  const QImage after = Painted(*dlg_, ClientRect(IDC_PLOT_AREA));
  EXPECT_GT(CountColour(after, qRgb(243, 111, 6)), CountColour(before, qRgb(243, 111, 6)) + 100);

  // The next menu has the new choice checked and the parameters entry on.
  responder_.ChooseMenu(0);
  RightClickPlot();
  ASSERT_EQ(responder_.menus.size(), 2u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(responder_.menus[1].items[1].submenu[i].checked, i == 2) << names[i];
  }
  EXPECT_TRUE(responder_.menus[1].items[2].enabled);

  // Back to None: the window draws as it did at first.
  responder_.ChooseMenu(ID_MODEL_NONE);
  RightClickPlot();
  EXPECT_TRUE(dlg_->GetFits().empty());
  EXPECT_EQ(Painted(*dlg_, ClientRect(IDC_PLOT_AREA)), before);
}

TEST_F(PlotWindowTest, CurvesOfTheSelectedPropertiesFollowTheirModels) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->m_listItems.SetSel(-1, TRUE);
  const Replay none(RecordGraph());
  dlg_->SetModel(ID_MODEL_EXPONENTIAL);
  const Replay with(RecordGraph());

  // The drawing without a model, and over it the curve of A alone (B has
  // no fit): one run of lines in A's colour across the plot area, on a
  // finer box of 10000 x 5000, from distance 0 to the largest lag.
  ASSERT_GT(with.drawn.size(), none.drawn.size());
  EXPECT_EQ(std::vector<Drawn>(with.drawn.begin(),
                               with.drawn.begin() + static_cast<std::ptrdiff_t>(none.drawn.size())),
            none.drawn);
  const std::vector<Drawn> curve(
      with.drawn.begin() + static_cast<std::ptrdiff_t>(none.drawn.size()), with.drawn.end());
  ASSERT_EQ(curve.size(), static_cast<size_t>(kCurvePieces));
  for (size_t i = 0; i < curve.size(); ++i) {
    const Drawn& piece = curve[i];
    ASSERT_EQ(piece.what, "line");
    EXPECT_EQ(piece.look, (std::vector<int>{PS_SOLID, kColourA}));
    EXPECT_EQ(piece.area, ClientRect(IDC_PLOT_AREA));
    EXPECT_EQ(piece.box, (CSize{10000, 5000}));
    if (i > 0) {
      EXPECT_EQ(piece.at[0], curve[i - 1].at[2]) << piece;
      EXPECT_EQ(piece.at[1], curve[i - 1].at[3]) << piece;
    }
  }
  EXPECT_EQ(curve.back().at[2], 10000);
  // The range is 0 .. 1.0 over 5000 units: the curve starts at the nugget's
  // relative value and passes through the marks (within a pixel's worth).
  EXPECT_EQ(curve[0].at[0], 0);
  EXPECT_EQ(curve[0].at[1], static_cast<int>(0.2 / 1.2 * 5000));
  for (int k = 1; k <= 20; ++k) {
    const Drawn& at = curve[20 * k - 1];  // ends at lag 100 k
    ASSERT_EQ(at.at[2], 500 * k);
    EXPECT_NEAR(at.at[3], dlg_->m_data.Value(k, 5) * 5000, 10) << k;
  }
  // The surface gets its pen back.
  EXPECT_EQ(with.pen, none.pen);

  // Only selected properties get their curve.
  dlg_->m_listItems.SetSel(1, FALSE);
  const std::vector<DrawCall> withoutA = RecordGraph();
  dlg_->SetModel(ID_MODEL_NONE);
  EXPECT_EQ(withoutA, RecordGraph());
}

TEST_F(PlotWindowTest, ListEntriesShowTheirSeriesColours) {
  ASSERT_EQ(Open(ModelRows()), 1);
  auto* view = qobject_cast<QListWidget*>(dlg_->m_listItems.GetWidget());
  ASSERT_NE(view, nullptr);
  const QRgb expected[] = {qRgb(0, 10, 0), qRgb(243, 111, 6), qRgb(168, 31, 11)};
  for (int row = 0; row < 3; ++row) {
    const QImage swatch = view->item(row)->icon().pixmap(view->iconSize()).toImage();
    ASSERT_FALSE(swatch.isNull()) << row;
    EXPECT_GT(CountColour(swatch.convertToFormat(QImage::Format_RGB32), expected[row]), 0) << row;
  }
}

// "Other Model..." opens the Fit Model dialog with the last request; OK
// fits what it asks for to every property, and the submenu checks the entry.
TEST_F(PlotWindowTest, OtherModelFitsWhatTheDialogAsks) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->m_listItems.SetSel(1, TRUE);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  int shown = 0;
  ScopedModalObserver observer([&](CDialog& dialog) {
    ++shown;
    auto* fitModel = dynamic_cast<CFitModelDlg*>(&dialog);
    ASSERT_NE(fitModel, nullptr);
    auto* kinds = qobject_cast<QComboBox*>(dialog.GetDlgItem(IDC_FIT_KINDS)->GetWidget());
    auto* fixed = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_FIT_FIXED)->GetWidget());
    ASSERT_TRUE(kinds != nullptr && fixed != nullptr);
    EXPECT_EQ(kinds->currentText().toStdString(), shown == 1 ? "sph" : "exp+sph");
    kinds->lineEdit()->setText("exp+sph");
    fixed->setText("nugget=0.2");
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)->GetWidget()),
                      Qt::LeftButton);
  });
  responder_.ChooseMenu(ID_MODEL_OTHER);
  RightClickPlot();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dlg_->GetModel(), ID_MODEL_OTHER);
  EXPECT_EQ(FitKindsText(dlg_->GetFitRequest()), "exp+sph");
  ASSERT_EQ(dlg_->GetFits().size(), 2u);
  const VariogramFit& a = dlg_->GetFits()[0].fit;
  ASSERT_EQ(a.status, FitStatus::kOk);
  ASSERT_EQ(a.nested.terms.size(), 3u);
  EXPECT_EQ(a.nested.terms[0].partialSill, 0.2);
  EXPECT_EQ(SummariseFit(a).model, "exponential+spherical");
  // The legend names the model, the Copy of the parameters carries its
  // string, and the submenu checks the entry; the next dialog opens with
  // the request.
  CTextBoundsDC dc;
  dlg_->DrawLegend(&dc, 500, 40);
  std::vector<std::string> texts;
  for (const CTextBoundsDC::Text& text : dc.GetTexts()) texts.push_back(text.text.str());
  CString name;
  dlg_->m_listItems.GetText(1, name);
  EXPECT_NE(std::find(texts.begin(), texts.end(), name.str() + ": exponential+spherical model"),
            texts.end());
  EXPECT_NE(FitTableText(dlg_->GetFits()).str().find(ModelString(a.nested)), std::string::npos);
  responder_.ChooseMenu(ID_MODEL_OTHER);
  RightClickPlot();
  EXPECT_EQ(shown, 2);
  ASSERT_EQ(responder_.menus.size(), 2u);
  const std::vector<MenuItem>& models = responder_.menus[1].items[1].submenu;
  ASSERT_EQ(models.size(), 7u);
  EXPECT_TRUE(models[6].checked);
  EXPECT_FALSE(models[4].checked);
}

TEST_F(PlotWindowTest, SavedPictureHoldsTheCurve) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->m_listItems.SetSel(1, TRUE);
  QTemporaryDir dir;
  const QString plain = dir.filePath("plain.png"), fitted = dir.filePath("fitted.png");
  ASSERT_TRUE(dlg_->SavePicture(CString(plain.toStdString())));
  dlg_->SetModel(ID_MODEL_BEST);
  ASSERT_TRUE(dlg_->SavePicture(CString(fitted.toStdString())));
  EXPECT_GT(CountColour(QImage(fitted), qRgb(243, 111, 6)),
            CountColour(QImage(plain), qRgb(243, 111, 6)) + 300);
}

// A saved picture has no series list: its legend names each drawn series
// beside its swatch, and each fitted curve with its model.
TEST_F(PlotWindowTest, SavedPictureCarriesALegendOfTheDrawnSeriesAndModels) {
  ASSERT_EQ(Open(ModelRows()), 1);
  CString a, b;
  ASSERT_GT(dlg_->m_listItems.GetText(1, a), 0);
  ASSERT_GT(dlg_->m_listItems.GetText(2, b), 0);
  const auto legendTexts = [this] {
    CTextBoundsDC dc;
    dlg_->DrawLegend(&dc, 500, 40);
    std::vector<std::string> texts;
    for (const CTextBoundsDC::Text& text : dc.GetTexts()) {
      texts.push_back(text.text.str());
      EXPECT_GE(text.bounds.left, 500);
      EXPECT_GE(text.bounds.top, 40);
    }
    return texts;
  };
  EXPECT_EQ(legendTexts(), std::vector<std::string>{"Density"});
  dlg_->m_listItems.SetSel(2, TRUE);
  dlg_->SetModel(ID_MODEL_EXPONENTIAL);
  // B's semivariances are all 0: no fit, so no model line.
  EXPECT_EQ(legendTexts(), (std::vector<std::string>{"Density", b.str()}));
  dlg_->m_listItems.SetSel(0, FALSE);
  dlg_->m_listItems.SetSel(1, TRUE);
  EXPECT_EQ(legendTexts(),
            (std::vector<std::string>{a.str(), a.str() + ": exponential model", b.str()}));

  // The swatches of A and B and the stroke of A's curve.
  CRecordingDC recording;
  dlg_->DrawLegend(&recording, 500, 40);
  int fills = 0, strokes = 0;
  for (const DrawCall& call : recording.GetCalls()) {
    fills += call.op == "FillRect";
    strokes += call.op == "LineTo";
  }
  EXPECT_EQ(fills, 2);
  EXPECT_EQ(strokes, 1);

  // The picture holds the legend right of the drawing, inside its white edges.
  QTemporaryDir dir;
  const QString path = dir.filePath("legend.png");
  ASSERT_TRUE(dlg_->SavePicture(CString(path.toStdString())));
  const QImage picture(path, "PNG");
  const int s = CDrawDlg::kPictureScale;
  const CRect redraw = ClientRect(IDC_REDRAW_AREA);
  EXPECT_GT(picture.width(), s * (redraw.Width() + CDrawDlg::kLegendGap + 40));
  for (int y = 0; y < picture.height(); ++y) {
    ASSERT_EQ(picture.pixel(picture.width() - 1, y), qRgb(255, 255, 255)) << y;
  }
  EXPECT_GT(CountColour(picture, qRgb(243, 111, 6)), 0);
}

// The plot window's pictures, read back: in the PDF document at 96 dpi and
// in the PNG picture at three times the window's resolution every text of
// the drawing stands where the window draws it, at its size (the legend
// where the picture puts it, each line on its swatch's line), at the size
// the window opened with and larger.
TEST_F(PlotWindowTest, PicturesPutEveryTextWhereTheWindowDoes) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->m_listItems.SetSel(-1, TRUE);
  dlg_->SetModel(ID_MODEL_EXPONENTIAL);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  QWidget* window = dlg_->GetWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QSize opened = window->size();
  QTemporaryDir dir;
  for (const QSize& grown : {QSize(0, 0), QSize(170, 90)}) {
    SCOPED_TRACE(grown.width());
    window->resize(opened + grown);
    QTest::qWait(10);
    const CDrawDlg::PictureLayout layout = dlg_->LayOutPicture();
    const QRect area(layout.area.left, layout.area.top, layout.area.Width(), layout.area.Height());
    struct Placed {
      std::string text;
      QRect box;
      bool upright;
    };
    std::vector<Placed> texts;
    CTextBoundsDC labels, legend;
    dlg_->DrawLabels(&labels, 9, 5);
    for (const CTextBoundsDC::Text& t : labels.GetTexts()) {
      // The side title runs down and the distance labels (whole metres)
      // rise at 35 degrees; the value labels ("0.3") and the titles are
      // upright.
      const std::string& text = t.text.str();
      const bool distance =
          std::isdigit(static_cast<unsigned char>(text[0])) && text.find('.') == std::string::npos;
      const bool upright = text != "Properties" && !distance;
      texts.push_back({t.text.str(),
                       QRect(QPoint(t.bounds.left, t.bounds.top),
                             QPoint(t.bounds.right - 1, t.bounds.bottom - 1)),
                       upright});
    }
    dlg_->DrawLegend(&legend, layout.legend.x, layout.legend.y);
    ASSERT_EQ(legend.GetTexts().size(), 4u);  // Density, A, A's model, B
    for (const CTextBoundsDC::Text& t : legend.GetTexts()) {
      texts.push_back({t.text.str(),
                       QRect(QPoint(t.bounds.left, t.bounds.top),
                             QPoint(t.bounds.right - 1, t.bounds.bottom - 1)),
                       true});
    }
    const QString pdf = dir.filePath("p.pdf"), png = dir.filePath("p.png");
    ASSERT_TRUE(dlg_->SavePicture(CString(pdf.toStdString())));
    ASSERT_TRUE(dlg_->SavePicture(CString(png.toStdString())));
    const PdfPage page = ReadPdfPage(pdf);
    ASSERT_TRUE(page.read);
    EXPECT_EQ(page.image.size(), area.size());
    const QImage picture(png);
    const int s = CDrawDlg::kPictureScale;
    ASSERT_EQ(picture.size(), area.size() * s);

    for (const Placed& t : texts) {
      SCOPED_TRACE(t.text);
      EXPECT_TRUE(area.contains(t.box));
      if (!t.upright) continue;
      const QRect scaled(s * (t.box.left() - area.left()), s * (t.box.top() - area.top()),
                         s * t.box.width(), s * t.box.height());
      const QRect ink = DarkInk(picture, scaled);
      ASSERT_FALSE(ink.isEmpty());
      EXPECT_GE(ink.height(), scaled.height() / 3);
      EXPECT_LE(std::abs(ink.center().y() - scaled.center().y()), scaled.height() / 4);
    }
    for (const PdfWord& word : page.words) {
      SCOPED_TRACE(word.text.toStdString());
      const QRectF box = word.box.translated(area.topLeft());
      const auto owner = std::find_if(texts.begin(), texts.end(), [&](const Placed& t) {
        return QRectF(t.box).adjusted(-1, -1, 1, 1).contains(box.center()) &&
               t.text.find(word.text.toStdString()) != std::string::npos;
      });
      ASSERT_NE(owner, texts.end());
      if (!owner->upright) continue;
      EXPECT_NEAR(box.center().y(), QRectF(owner->box).center().y(), 2);
      EXPECT_NEAR(box.height(), owner->box.height(), 3);
    }
  }

  // Each legend line's swatch (or stroke) is centred on its text's line.
  CRecordingDC recording;
  dlg_->DrawLegend(&recording, 0, 0);
  CTextBoundsDC legend;
  dlg_->DrawLegend(&legend, 0, 0);
  std::vector<int> marks;  // the vertical centre of each swatch or stroke, in order
  int strokeFrom = 0;
  for (const DrawCall& call : recording.GetCalls()) {
    if (call.op == "FillRect") marks.push_back((call.args[1] + call.args[3] - 1) / 2);
    if (call.op == "MoveTo") strokeFrom = call.args[1];
    if (call.op == "LineTo") marks.push_back(strokeFrom);
  }
  ASSERT_EQ(marks.size(), legend.GetTexts().size());
  for (size_t i = 0; i < marks.size(); ++i) {
    const CRect& text = legend.GetTexts()[i].bounds;
    EXPECT_LE(std::abs(marks[i] - (text.top + text.bottom - 1) / 2), 1)
        << legend.GetTexts()[i].text.str();
  }
}

TEST_F(PlotWindowTest, ModelParametersShowsTheTableAndCopiesIt) {
  ASSERT_EQ(Open(ModelRows()), 1);
  // While no model is chosen there is nothing to show.
  int shown = 0;
  ScopedModalObserver observer([&](CDialog& dialog) {
    ++shown;
    auto* parameters = dynamic_cast<CModelDlg*>(&dialog);
    ASSERT_NE(parameters, nullptr);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "Model Parameters");
    auto* table = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(IDC_MODEL_TABLE));
    ASSERT_NE(table, nullptr);
    auto* view = qobject_cast<QTreeWidget*>(table->GetWidget());
    ASSERT_EQ(view->columnCount(), 12);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(view->headerItem()->text(c), CModelDlg::kHeadings[c]);
    // A window not opened on a run of this session cannot check its fits:
    // the cell says so, its tip and the line under the table say why.
    EXPECT_EQ(TableText(*table, 0, 7), "not checked");
    EXPECT_EQ(view->topLevelItem(0)->toolTip(7).toStdString(),
              "Not checked: needs a run since Dalk started");
    EXPECT_EQ(ControlText(dialog, IDC_MODEL_NOTE), "Not checked: needs a run since Dalk started");
    ASSERT_EQ(TableRows(*table), 2);
    const VariogramFit& a = dlg_->GetFits()[0].fit;
    CString range;
    range.Format("%.6g", SummariseFit(a).range);
    EXPECT_EQ(TableText(*table, 0, 0), "A");
    EXPECT_EQ(TableText(*table, 0, 1), SummariseFit(a).model.c_str());
    EXPECT_EQ(TableText(*table, 0, 4), range);
    EXPECT_EQ(view->topLevelItem(0)->toolTip(1).toStdString(), ModelString(a.nested));
    EXPECT_EQ(TableText(*table, 1, 0), "B");
    EXPECT_EQ(TableText(*table, 1, 1), "no fit");
    EXPECT_EQ(TableText(*table, 1, 2), "");

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDC_COPY_TABLE)->GetWidget()),
                      Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              FitTableText(dlg_->GetFits()).str());
    EXPECT_TRUE(dialog.IsWindowVisible());
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL)->GetWidget()),
                      Qt::LeftButton);
  });
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
  EXPECT_EQ(shown, 0);
  dlg_->SetModel(ID_MODEL_BEST);
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
  EXPECT_EQ(shown, 1);
}

// The dialog opens wide enough to show every column whole, without a
// horizontal scroll bar, whatever the checks say; a property that cannot
// be checked says "none", and why in the cell's tip and under the table.
TEST_F(PlotWindowTest, ModelParametersShowsEveryColumnAndWhyChecksAreMissing) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->SetModel(ID_MODEL_BEST);
  ASSERT_EQ(dlg_->GetFits()[0].fit.status, FitStatus::kOk);
  auto two = std::make_shared<RunPoints>();  // too few to leave one out
  two->x = {0, 10};
  two->y = {0, 0};
  two->values = {{1, 2}, {1, 2}};
  two->rows = {0, 1};
  const struct {
    const char* what;
    std::function<void()> give;
    const char* cell;
    const char* note;
  } cases[] = {
      {"too many points",
       [&] {
         dlg_->SetUncheckedReason(
             "more than 5000 points: dalk-batch --cv --cv-neighbours checks them");
       },
       "not checked",
       "Not checked: more than 5000 points: dalk-batch --cv --cv-neighbours "
       "checks them"},
      {"too few points", [&] { dlg_->SetRunPoints(two); }, "none",
       "No cross-validation for A: fewer than 3 points"},
  };
  for (const auto& c : cases) {
    c.give();
    int shown = 0;
    ScopedModalObserver observer([&](CDialog& dialog) {
      ++shown;
      auto* table = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(IDC_MODEL_TABLE));
      ASSERT_NE(table, nullptr);
      auto* view = qobject_cast<QTreeWidget*>(table->GetWidget());
      EXPECT_EQ(TableText(*table, 0, 7), c.cell) << c.what;
      EXPECT_EQ(ControlText(dialog, IDC_MODEL_NOTE), c.note) << c.what;
      EXPECT_EQ(
          view->topLevelItem(0)->toolTip(7).toStdString(),
          std::string(c.cell == std::string("none") ? "No cross-validation: " : "Not checked: ") +
              (std::string(c.note).substr(std::string(c.note).find(": ") + 2)))
          << c.what;
      QTest::qWait(10);
      EXPECT_LE(view->header()->length(), view->viewport()->width()) << c.what;
      EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << c.what;
      // The note and the buttons stay inside the window, off the table.
      const QRect window = dialog.GetWidget()->rect();
      for (int id : {IDC_MODEL_NOTE, IDC_COPY_TABLE, IDCANCEL}) {
        const QRect r = ControlWidget(dialog, id)->geometry();
        EXPECT_TRUE(window.contains(r)) << c.what << ", control " << id;
        EXPECT_FALSE(r.intersects(view->geometry())) << c.what << ", control " << id;
      }
      EXPECT_FALSE(ControlWidget(dialog, IDC_MODEL_NOTE)
                       ->geometry()
                       .intersects(ControlWidget(dialog, IDC_COPY_TABLE)->geometry()));
      dialog.EndDialog(IDCANCEL);
    });
    dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
    EXPECT_EQ(shown, 1) << c.what;
  }
}

// Given the points of the run, the dialog checks each fit by cross-validation
// and Copy carries the five figures as dalk-batch --cv prints them.
TEST_F(PlotWindowTest, ModelParametersChecksTheFitsOverTheRunsPoints) {
  ASSERT_EQ(Open(ModelRows()), 1);
  dlg_->SetModel(ID_MODEL_BEST);
  ASSERT_EQ(dlg_->GetFits()[0].fit.status, FitStatus::kOk);
  PropertyPoints a, b;
  for (int i = 0; i < 40; ++i) {
    const int column = i % 7, row = i / 7;
    a.x.push_back(37.0 * column);
    a.y.push_back(53.0 * row);
    a.value.push_back(std::sin(i * 0.7) + 0.01 * i);
  }
  b = a;
  const CrossValidation expected = CrossValidate(a, dlg_->GetFits()[0].fit.nested);
  ASSERT_EQ(expected.status, CrossValidationStatus::kOk);
  auto points = std::make_shared<RunPoints>();
  points->x = a.x;
  points->y = a.y;
  points->values = {a.value, b.value};
  for (int i = 0; i < 40; ++i) points->rows.push_back(i);
  dlg_->SetRunPoints(points);
  int shown = 0;
  ScopedModalObserver observer([&](CDialog& dialog) {
    ++shown;
    auto* table = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(IDC_MODEL_TABLE));
    ASSERT_NE(table, nullptr);
    CString rmse;
    rmse.Format("%.6g", expected.figures.rmse);
    EXPECT_EQ(TableText(*table, 0, 8), rmse);
    EXPECT_EQ(TableText(*table, 1, 7), "");  // B has no fit to check
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDC_COPY_TABLE)->GetWidget()),
                      Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              FitTableText(dlg_->GetFits(), {expected.figures, std::nullopt}).str());
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL)->GetWidget()),
                      Qt::LeftButton);
  });
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
  EXPECT_EQ(shown, 1);
}

namespace {

// A run of this session onto the fixture's result file: two properties V
// and W of 200 points over 1000 m x 800 m, smooth with a little noise, in
// units so small (3e-4) that the file's eight decimals keep one or two
// digits of their semivariances.
struct SessionRun {
  LagParameters lags{60, 60, 600};
  RunReport report;
  std::shared_ptr<const Semivariogram> result;
};

SessionRun RunOnto(const ResultFixture& file) {
  ScratchDir dir;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::string text = "X Y V W\n";
  for (int i = 0; i < 200; ++i) {
    const double x = 1000 * unit(random), y = 800 * unit(random);
    char line[128];
    std::snprintf(line, sizeof line, "%.3f %.3f %.17g %.17g\n", x, y,
                  3e-4 * (std::sin(x / 150) + std::cos(y / 120) + 0.2 * unit(random)),
                  3e-4 * (std::cos(x / 90) + 0.3 * unit(random)));
    text += line;
  }
  const std::string points = dir.Path("points.txt");
  std::ofstream(points) << text;
  CDataFile table;
  EXPECT_GT(table.Load(points.c_str()), 0);
  table.SetCoordType(CDataFile::kPlanar);
  table.SetCoordCols(0, 1);
  for (int col = 0; col < 4; ++col) {
    table.SetSelect(col, col >= 2 ? CDataFile::kChosen : CDataFile::kNotChosen);
  }
  SessionRun run;
  RunRequest request;
  request.table = &table;
  request.lags = run.lags;
  request.resultPath = file.Path();
  request.keepPoints = true;
  run.report = RunAnalysis(request);
  EXPECT_EQ(run.report.outcome, RunOutcome::kWritten) << run.report.message.str();
  run.result = std::make_shared<const Semivariogram>(std::move(run.report.semivariograms.front()));
  return run;
}

bool SameModels(const std::vector<PropertyFit>& a, const std::vector<PropertyFit>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].fit.status != b[i].fit.status ||
        ModelString(a[i].fit.nested) != ModelString(b[i].fit.nested)) {
      return false;
    }
  }
  return true;
}

// A plot window on the fixture's result file, given the run that wrote it
// (its points and its result); null where it does not open.
CDrawDlg* WindowOnRun(const ResultFixture& file, const SessionRun& run) {
  auto* dlg = new CDrawDlg;
  if (!dlg->Create(CDrawDlg::IDD, nullptr)) {
    delete dlg;
    return nullptr;
  }
  EXPECT_EQ(dlg->LoadResult(file.Path()), 1);
  dlg->SetRunPoints(run.report.points);
  dlg->SetRunResult(run.result, run.lags);
  return dlg;
}

}  // namespace

// A window on this session's run fits the run's own numbers, and the Model
// Parameters window says so; without the run, or with a run whose classes
// are not those of the file (another run has replaced it since), the fits
// are the file's and it says that.
TEST_F(PlotWindowTest, FitsTheRunsOwnNumbersWhereTheRunIsGiven) {
  SessionRun run = RunOnto(file_);
  dlg_ = new CDrawDlg;
  ASSERT_TRUE(dlg_->Create(CDrawDlg::IDD, nullptr));
  ASSERT_EQ(dlg_->LoadResult(file_.Path()), 1);
  dlg_->SetModel(ID_MODEL_BEST);
  const std::vector<PropertyFit> fromFile = dlg_->GetFits();
  EXPECT_TRUE(SameModels(fromFile, FitResultTable(dlg_->m_data, ModelChoice::kBest)));
  EXPECT_FALSE(dlg_->FitsTheRun());
  const auto fittedLine = [&] {
    std::string line;
    ScopedModalObserver observer([&](CDialog& dialog) {
      line = ControlText(dialog, IDC_MODEL_FITTED);
      dialog.EndDialog(IDCANCEL);
    });
    dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
    return line;
  };
  EXPECT_EQ(fittedLine(), CModelDlg::kFittedToFile);

  // Given the run, the chosen model is fitted again, to its numbers.
  dlg_->SetRunResult(run.result, run.lags);
  EXPECT_TRUE(dlg_->FitsTheRun());
  const std::vector<PropertyFit> fromRun = FitSemivariogram(*run.result, ModelChoice::kBest);
  EXPECT_TRUE(SameModels(dlg_->GetFits(), fromRun));
  ASSERT_EQ(fromRun[0].fit.status, FitStatus::kOk);
  EXPECT_NE(ModelString(fromRun[0].fit.nested), ModelString(fromFile[0].fit.nested));
  EXPECT_EQ(fittedLine(), CModelDlg::kFittedToRun);
  dlg_->SetModel(ID_MODEL_SPHERICAL);
  EXPECT_TRUE(SameModels(dlg_->GetFits(), FitSemivariogram(*run.result, ModelChoice::kSpherical)));

  // A run of other classes is not the file's: its fits stay the file's.
  dlg_->DestroyWindow();
  dlg_ = nullptr;
  ASSERT_EQ(Open(ElevenRows()), 1);
  dlg_->SetRunResult(run.result, run.lags);
  EXPECT_FALSE(dlg_->FitsTheRun());
}

// "Kriging Map..." of a window on this session's run opens the kriging
// window over the run's points for the property selected in the series
// list, its model field filled in with the property's fit of the chosen
// model, its files named after the result.
TEST_F(PlotWindowTest, KrigingMapKrigesTheSelectedPropertyWithItsFit) {
  SessionRun run = RunOnto(file_);
  dlg_ = WindowOnRun(file_, run);
  ASSERT_NE(dlg_, nullptr);
  dlg_->m_listItems.SetSel(0, FALSE);
  dlg_->m_listItems.SetSel(2, TRUE);  // W
  dlg_->SetModel(ID_MODEL_EXPONENTIAL);
  ASSERT_EQ(dlg_->GetFits()[1].fit.status, FitStatus::kOk);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  responder_.ChooseMenu(ID_KRIGING_MAP);
  RightClickPlot();
  ASSERT_EQ(responder_.menus.size(), 1u);
  EXPECT_TRUE(responder_.menus[0].items[3].enabled);
  CKrigingDlg* kriging = TopLevelWindowOf<CKrigingDlg>();
  ASSERT_NE(kriging, nullptr);
  EXPECT_TRUE(kriging->IsWindowVisible());
  EXPECT_TRUE(responder_.boxes.empty()) << responder_.boxes[0].text.str();
  const KrigingView& view = kriging->GetView();
  EXPECT_EQ(view.property, 1);
  EXPECT_EQ(view.name, "W");
  const std::string model = ModelString(NestedModelOf(dlg_->GetFits()[1].fit.model));
  EXPECT_EQ(view.model, model);
  EXPECT_EQ(ControlText(*kriging, IDC_KRIG_MODEL), model);
  const std::filesystem::path result(file_.Path().str());
  EXPECT_EQ(kriging->GeoTiffName(),
            CString((result.parent_path() / (result.stem().string() + "-W-krige.tif")).string()));
  // The window belongs to the plot window and goes with it.
  dlg_->DestroyWindow();
  dlg_ = nullptr;
  EXPECT_EQ(TopLevelWindowOf<CKrigingDlg>(), nullptr);
}

// A fit of two structures goes to the kriging window whole, as its model
// string.
TEST_F(PlotWindowTest, KrigingMapTakesANestedFitWhole) {
  SessionRun run = RunOnto(file_);
  dlg_ = WindowOnRun(file_, run);
  ASSERT_NE(dlg_, nullptr);
  FitRequest request;
  std::string error;
  ASSERT_TRUE(ParseFitKinds("exp+sph", request, error)) << error;
  dlg_->SetFitRequest(request);
  const VariogramFit& fit = dlg_->GetFits()[0].fit;
  ASSERT_EQ(fit.status, FitStatus::kOk);
  ASSERT_FALSE(fit.simple);
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_->GetWidget()));
  responder_.ChooseMenu(ID_KRIGING_MAP);
  RightClickPlot();
  CKrigingDlg* kriging = TopLevelWindowOf<CKrigingDlg>();
  ASSERT_NE(kriging, nullptr);
  EXPECT_TRUE(responder_.boxes.empty()) << responder_.boxes[0].text.str();
  EXPECT_EQ(kriging->GetView().model, ModelString(fit.nested));
  EXPECT_EQ(ControlText(*kriging, IDC_KRIG_MODEL), ModelString(fit.nested));
}
