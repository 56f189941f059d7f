#include "plot/KrigingDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "analysis/kriging/GeoTiffReadBack.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/kriging/KrigingTestSupport.h"
#include "analysis/run/RunAnalysis.h"
#include "core/CoordinateSystem.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/testing/ImageInk.h"
#include "platform/ui/testing/PdfPages.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/ColourBar.h"
#include "plot/ColourScale.h"
#include "plot/DrawingTestSupport.h"
#include "plot/KrigingDlgTemplate.h"
#include "plot/PictureFile.h"

namespace {

// Two properties of `count` points over 1000 m x 800 m (or as many degrees
// of longitude and latitude near 47 N, 8.5 E divided by 1000), smooth with
// a little noise, as a run reads them.
RunPoints SurveyPoints(int count = 300, bool lonLat = false) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0, 1);
  RunPoints points;
  points.columns = {2, 3};
  points.names = {"Zn", "Pb"};
  points.values.resize(2);
  std::vector<double> lon, lat;
  for (int i = 0; i < count; ++i) {
    const double x = 1000 * unit(random), y = 800 * unit(random);
    points.rows.push_back(i);
    lon.push_back(lonLat ? 8.5 + x / 1000 : x);
    lat.push_back(lonLat ? 47 + y / 1000 : y);
    points.values[0].push_back(100 + 40 * std::sin(x / 180) * std::cos(y / 150) + 5 * unit(random));
    points.values[1].push_back(30 + 10 * std::cos(x / 90) + 2 * unit(random));
  }
  points.frame.lonLat = lonLat;
  points.frame.lon0 = *std::min_element(lon.begin(), lon.end());
  points.frame.lat0 = *std::min_element(lat.begin(), lat.end());
  points.frame.xMin = points.frame.lon0;
  points.frame.yMin = points.frame.lat0;
  points.frame.xMax = *std::max_element(lon.begin(), lon.end());
  points.frame.yMax = *std::max_element(lat.begin(), lat.end());
  const TargetFrame frame = TargetFrameOf(points);
  for (int i = 0; i < count; ++i) {
    double x = lon[static_cast<size_t>(i)], y = lat[static_cast<size_t>(i)];
    ToPlanar(frame, x, y);
    points.x.push_back(x);
    points.y.push_back(y);
  }
  for (const std::vector<double>& values : points.values) {
    double mean = 0;
    for (double v : values) mean += v;
    mean /= count;
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    points.variances.push_back(squares / (count - 1));
  }
  points.leftOut.names = points.names;
  points.leftOut.values = {0, 0};
  return points;
}

const LagParameters kLags{50, 50, 500};

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The cell that pixel p of a map `length` pixels long shows of `cells`
// along it: with fewer cells than pixels the one under the pixel's middle
// (on an edge, the one before it), else one per pixel, the cell under its
// middle.
int64_t CellUnder(int p, int length, int64_t cells) {
  const int64_t units = std::min<int64_t>(cells, length);
  const int64_t unit = ((2 * p + 1) * units + 2 * length - 1) / (2 * length) - 1;
  return units == cells ? unit : (2 * unit + 1) * cells / (2 * units);
}

// A kriging window on the heap over the survey's points, shown; destroyed
// (and so deleted) at the end.
class KrigingWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (dlg_ != nullptr) dlg_->DestroyWindow();
  }

  void Open(RunPoints points = SurveyPoints()) {
    points_ = std::make_shared<const RunPoints>(std::move(points));
    dlg_ = new CKrigingDlg(points_, kLags);
    ASSERT_TRUE(dlg_->Create(CKrigingDlg::IDD, nullptr));
    dlg_->ShowWindow(SW_SHOWNORMAL);
  }
  void OpenAndCompute(RunPoints points = SurveyPoints()) {
    Open(std::move(points));
    ASSERT_EQ(dlg_->Compute(), CKrigingDlg::ComputeOutcome::kShown)
        << (responder_.boxes.empty() ? "" : responder_.boxes[0].text.str());
  }

  CRect ClientRect(int id) {
    CRect r;
    dlg_->GetDlgItem(id)->GetWindowRect(&r);
    dlg_->ScreenToClient(&r);
    return r;
  }
  QWidget* Control(int id) { return dlg_->GetDlgItem(id)->GetWidget(); }
  QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(Control(id)); }
  std::string Text(int id) {
    CString text;
    dlg_->GetDlgItem(id)->GetWindowText(text);
    return text.str();
  }
  void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }

  std::vector<DrawCall> Recorded() {
    CRecordingDC dc;
    dlg_->DrawMap(&dc, ClientRect(IDC_KRIG_MAP));
    return dc.GetCalls();
  }
  // The map's frame, from the first line drawn around it.
  QRect MapFrame(const std::vector<DrawCall>& calls) {
    const std::vector<DrawCall> moves = Only(calls, "MoveTo"), lines = Only(calls, "LineTo");
    if (moves.empty() || lines.size() < 2) return QRect();
    return QRect(QPoint(moves[0].args[0], moves[0].args[1]),
                 QPoint(lines[0].args[0] - 1, lines[1].args[1] - 1));
  }
  std::vector<Placed> Texts() {
    CTextBoundsDC dc;
    dlg_->DrawMap(&dc, ClientRect(IDC_KRIG_MAP));
    return PlacedTexts(dc);
  }

  // What the kriging library makes of the shown property with the model
  // and neighbourhood of `request`, straight, without the window.
  KeptRows Straight(KrigingRequest request) {
    const RunPoints one = PropertyOfRunPoints(*points_, dlg_->GetView().property);
    const GridGeometry& shown = dlg_->GetView().raster.geometry();
    request.grid = KrigingGrid{shown.cellX, shown.cellY, std::nullopt};
    KeptRows kept;
    const KrigingReport report = KrigeProperties(
        one, TargetFrameOf(one), {ModelOf(dlg_->GetView().model)}, request, {&kept}, {});
    EXPECT_EQ(report.status, KrigingStatus::kOk) << report.problem;
    return kept;
  }
  void ExpectShown(const KeptRows& kept) {
    const KrigingRaster& raster = dlg_->GetView().raster;
    ASSERT_EQ(raster.Predictions(0).size(), kept.prediction[0].size());
    for (size_t t = 0; t < kept.prediction[0].size(); ++t) {
      ASSERT_TRUE(Same(raster.Predictions(0)[t], kept.prediction[0][t])) << t;
      ASSERT_TRUE(Same(raster.Variances(0)[t], kept.variance[0][t])) << t;
    }
  }

  TestResponder responder_;
  std::shared_ptr<const RunPoints> points_;
  CKrigingDlg* dlg_ = nullptr;
};

// Opened without a model, the window kriges the first property with its
// best fit over a grid of the default cells, and the model field, the
// cell field and the notes show what it did; the chooser kriges another.
TEST_F(KrigingWindowTest, KrigesTheChosenPropertyWithItsBestFit) {
  OpenAndCompute();
  const KrigingView& view = dlg_->GetView();
  EXPECT_EQ(view.property, 0);
  EXPECT_EQ(view.name, "Zn");
  const std::string zn = view.model;
  // The best fit of the run's semivariogram of Zn.
  RunRequest fit;
  fit.points = std::make_shared<const RunPoints>(PropertyOfRunPoints(*points_, 0));
  fit.lags = kLags;
  fit.fit = ModelChoice::kBest;
  const RunReport fitted = RunAnalysis(fit);
  ASSERT_EQ(fitted.fits.size(), 1u);
  ASSERT_EQ(fitted.fits[0].fit.status, FitStatus::kOk);
  EXPECT_EQ(view.model, ModelString(fitted.fits[0].fit.nested));
  EXPECT_EQ(Text(IDC_KRIG_MODEL), view.model);
  // 1000 m / 200: cells of 5 m.
  EXPECT_EQ(Text(IDC_KRIG_CELL), "5");
  EXPECT_EQ(Text(IDC_KRIG_CELL_UNIT), "m");
  EXPECT_EQ(view.raster.geometry().cellX, 5);
  ExpectShown(Straight({}));
  EXPECT_EQ(Text(IDC_KRIG_NOTES), "Zn kriged with " + view.model + " from all 300 points.");
  EXPECT_TRUE(Control(IDC_KRIG_SAVE_TIFF)->isEnabled());

  auto* combo = qobject_cast<QComboBox*>(Control(IDC_KRIG_PROPERTY));
  ASSERT_EQ(combo->count(), 2);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(dlg_->GetView().name, "Pb");
  EXPECT_NE(Text(IDC_KRIG_MODEL), zn);
  EXPECT_EQ(Text(IDC_KRIG_MODEL), dlg_->GetView().model);
  EXPECT_EQ(Text(IDC_KRIG_NOTES).rfind("Pb kriged with " + Text(IDC_KRIG_MODEL), 0), 0u);
  // Back to Zn: its field holds its model again.
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(dlg_->GetView().name, "Zn");
  EXPECT_EQ(Text(IDC_KRIG_MODEL), zn);
  EXPECT_EQ(dlg_->GetView().model, zn);
  EXPECT_TRUE(responder_.boxes.empty());
}

// The model typed, the kind, its mean and the neighbourhood are kriged as
// the kriging library kriges them; the mean takes input for simple kriging
// alone.
TEST_F(KrigingWindowTest, KrigesWithTheSettingsOfTheFields) {
  Open();
  Field(IDC_KRIG_MODEL)->setText("10 Nug + 500 Sph(300)");
  Field(IDC_KRIG_NEAREST)->setText("12");
  Field(IDC_KRIG_RADIUS)->setText("60");
  Field(IDC_KRIG_MINIMUM)->setText("4");
  Field(IDC_KRIG_QUADRANT)->setText("3");
  Field(IDC_KRIG_CELL)->setText("20");
  EXPECT_FALSE(Control(IDC_KRIG_MEAN)->isEnabled());
  auto* kind = qobject_cast<QComboBox*>(Control(IDC_KRIG_KIND));
  ASSERT_EQ(kind->count(), 3);
  EXPECT_EQ(kind->itemText(1).toStdString(), "Simple, with the mean");
  kind->setFocus();
  QTest::keyClick(kind, Qt::Key_Down);
  EXPECT_TRUE(Control(IDC_KRIG_MEAN)->isEnabled());
  EXPECT_EQ(Text(IDC_KRIG_MEAN), FieldNumber(PropertyMean(*points_, 0)));
  Field(IDC_KRIG_MEAN)->setText("95");
  Click(IDC_KRIG_KRIGE);
  ASSERT_TRUE(responder_.boxes.empty()) << responder_.boxes[0].text.str();
  const KrigingView& view = dlg_->GetView();
  EXPECT_EQ(view.model, "10 Nug + 500 Sph(300)");
  EXPECT_EQ(view.kind, KrigingKind::kSimple);
  EXPECT_EQ(view.raster.geometry().cellX, 20);
  KrigingRequest simple;
  simple.kind = KrigingKind::kSimple;
  simple.mean = 95;
  simple.neighbours = 12;
  simple.searchRadius = 60;
  simple.minNeighbours = 4;
  simple.perQuadrant = 3;
  KeptRows kept = Straight(simple);
  ExpectShown(kept);
  // Some cells lack their four points within 60 m.
  EXPECT_TRUE(std::any_of(kept.prediction[0].begin(), kept.prediction[0].end(),
                          [](double v) { return std::isnan(v); }));
  EXPECT_NE(Text(IDC_KRIG_NOTES).find("too few points near them"), std::string::npos)
      << Text(IDC_KRIG_NOTES);

  QTest::keyClick(kind, Qt::Key_Down);
  EXPECT_FALSE(Control(IDC_KRIG_MEAN)->isEnabled());
  Click(IDC_KRIG_KRIGE);
  EXPECT_EQ(dlg_->GetView().kind, KrigingKind::kUniversal);
  KrigingRequest universal = simple;
  universal.kind = KrigingKind::kUniversal;
  ExpectShown(Straight(universal));
}

// A field that holds what it does not take is told, names what is wrong
// (a model its term) and gets the focus; a refusal of the run is told as
// the run words it. The window keeps what it showed.
TEST_F(KrigingWindowTest, ARefusalIsToldAndTheWindowKeepsItsMap) {
  OpenAndCompute();
  const std::string shown = dlg_->GetView().model;
  // A refused field takes the focus; a refusal of the run leaves it.
  constexpr int kLeft = 0;
  const struct {
    int field;
    const char* text;
    const char* message;  // how the message begins
    int focus;
  } cases[] = {
      {IDC_KRIG_MODEL, "0.1 Nug + 0.3 Sph(abc)",
       "The model cannot be read: term 2, \"0.3 Sph(abc)\": the range is not a number.",
       IDC_KRIG_MODEL},
      {IDC_KRIG_NEAREST, "-3",
       "Nearest takes a whole number of points from 1, or nothing for the default: all points up "
       "to 2000 of them, else the 30 nearest.",
       IDC_KRIG_NEAREST},
      {IDC_KRIG_CELL, "0", "The cell size must be a number above 0, or nothing for the default.",
       IDC_KRIG_CELL},
      {IDC_KRIG_QUADRANT, "2", "The per-quadrant rule needs a search radius.", kLeft},
      // 1000 m x 800 m in cells of 20 cm.
      {IDC_KRIG_CELL, "0.2", "The map of 49", kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string before = Text(c.field);
    Field(c.field)->setText(c.text);
    responder_.boxes.clear();
    Click(IDC_KRIG_KRIGE);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text.str().rfind(c.message, 0), 0u)
        << responder_.boxes[0].text.str();
    QApplication::processEvents();
    // The window's focus: it need not be the active window (a progress
    // dialog may have taken the activation).
    if (c.focus != kLeft) {
      EXPECT_EQ(dlg_->GetWidget()->focusWidget(), Control(c.focus));
    }
    EXPECT_EQ(dlg_->GetView().model, shown);
    Field(c.field)->setText(before.c_str());
  }
}

// Cancel in the real progress dialog: the window stays with what it showed
// before (nothing, for its first run) and says so as Go! does.
TEST_F(KrigingWindowTest, CancelKeepsTheWindowWithWhatItShowed) {
  Open(SurveyPoints(3000));
  const int previousDelay = SetProgressDialogDelay(0);
  int progressDialogs = 0;
  const auto cancelEach = [&](CDialog& dialog) {
    auto* progress = dynamic_cast<CProgressDlg*>(&dialog);
    ASSERT_NE(progress, nullptr);
    ++progressDialogs;
    QTest::mouseClick(progress->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  };
  {
    ScopedModalObserver observer(cancelEach);
    EXPECT_EQ(dlg_->Compute(), CKrigingDlg::ComputeOutcome::kCancelled);
  }
  EXPECT_TRUE(dlg_->IsWindowVisible());
  EXPECT_EQ(dlg_->GetView().property, -1);
  EXPECT_FALSE(Control(IDC_KRIG_SAVE_TIFF)->isEnabled());
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{"The run was cancelled."});

  SetProgressDialogDelay(previousDelay);
  Field(IDC_KRIG_CELL)->setText("20");
  ASSERT_EQ(dlg_->Compute(), CKrigingDlg::ComputeOutcome::kShown);
  const std::vector<double> before = dlg_->GetView().raster.Predictions(0);
  responder_.boxes.clear();
  SetProgressDialogDelay(0);
  {
    ScopedModalObserver observer(cancelEach);
    Field(IDC_KRIG_CELL)->setText("10");
    Click(IDC_KRIG_KRIGE);
  }
  SetProgressDialogDelay(previousDelay);
  EXPECT_EQ(progressDialogs, 2);
  EXPECT_EQ(dlg_->GetView().raster.geometry().cellX, 20);
  EXPECT_EQ(dlg_->GetView().raster.Predictions(0), before);
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{"The run was cancelled."});
}

// Enter in a field kriges; Enter anywhere else, a focused Close included,
// leaves the window open; Escape closes it.
TEST_F(KrigingWindowTest, EnterKrigesInAFieldAndOnlyEscapeCloses) {
  OpenAndCompute();
  QLineEdit* cell = Field(IDC_KRIG_CELL);
  cell->setFocus();
  cell->setText("25");
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(dlg_->GetView().raster.geometry().cellX, 25);
  EXPECT_TRUE(responder_.boxes.empty());
  for (int id : {IDC_KRIG_PROPERTY, IDC_KRIG_VARIANCE, IDCANCEL}) {
    QWidget* control = Control(id);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_Enter);
    EXPECT_TRUE(dlg_->IsWindowVisible()) << id;
  }
  EXPECT_FALSE(qobject_cast<QPushButton*>(Control(IDCANCEL))->isDefault());
  QTest::keyClick(cell, Qt::Key_Escape);
  EXPECT_FALSE(dlg_->IsWindowVisible());
  EXPECT_TRUE(responder_.boxes.empty());
}

// The cells of the value shown in the scale's colours from its lowest to
// its highest value, filling the map's frame (which keeps the grid's
// shape); the data points over them; the colour bar's 32 steps; the
// titles. The switch shows the variance instead.
TEST_F(KrigingWindowTest, DrawsTheCellsThePointsTheColourBarAndTheSwitch) {
  OpenAndCompute();
  const KrigingRaster& raster = dlg_->GetView().raster;
  const GridGeometry& grid = raster.geometry();
  for (bool variance : {false, true}) {
    SCOPED_TRACE(variance);
    if (variance) {
      // On its circle, as a user clicks it.
      auto* button = qobject_cast<QRadioButton*>(Control(IDC_KRIG_VARIANCE));
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
      ASSERT_TRUE(dlg_->ShowsVariance());
    }
    const std::vector<DrawCall> calls = Recorded();
    EXPECT_TRUE(HasText(
        calls, variance ? "Zn: kriging variance, North up" : "Zn: kriged prediction, North up"));
    EXPECT_TRUE(HasText(calls, "x (m)"));
    EXPECT_TRUE(HasText(calls, "y (m)"));
    const QRect frame = MapFrame(calls);
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_NEAR(static_cast<double>(frame.width()) / frame.height(),
                static_cast<double>(grid.columns) / static_cast<double>(grid.rows), 0.02);
    EXPECT_TRUE(ToQRect(ClientRect(IDC_KRIG_MAP)).contains(frame));

    const std::vector<double>& values = variance ? raster.Variances(0) : raster.Predictions(0);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::vector<DrawCall> fills = Only(calls, "FillRect");
    ASSERT_GT(fills.size(), static_cast<size_t>(kColourBarSteps));
    // The cells' fills cover the frame once; each takes the colour of the
    // cell at its upper left corner.
    int64_t covered = 0;
    for (size_t f = 0; f + kColourBarSteps < fills.size(); ++f) {
      const DrawCall& fill = fills[f];
      const QRect r(QPoint(fill.args[0], fill.args[1]), QPoint(fill.args[2] - 1, fill.args[3] - 1));
      ASSERT_TRUE(frame.contains(r)) << fill;
      covered += static_cast<int64_t>(r.width()) * r.height();
      const int64_t column = CellUnder(r.left() - frame.left(), frame.width(), grid.columns);
      const int64_t row = CellUnder(r.top() - frame.top(), frame.height(), grid.rows);
      const double v = values[static_cast<size_t>(row * grid.columns + column)];
      const Rgb colour = ScaleColour((v - *low) / (*high - *low));
      EXPECT_EQ(fill.args[6], static_cast<int>(RGB(colour.red, colour.green, colour.blue))) << fill;
    }
    EXPECT_EQ(covered, static_cast<int64_t>(frame.width()) * frame.height());
    // The bar right of the map, from the lowest colour at the bottom.
    const DrawCall& bottomStep = fills[fills.size() - kColourBarSteps];
    EXPECT_GT(bottomStep.args[0], frame.right());
    const Rgb lowest = ScaleColour(0.5 / kColourBarSteps);
    EXPECT_EQ(bottomStep.args[6], static_cast<int>(RGB(lowest.red, lowest.green, lowest.blue)));
    // A mark per point, where pixels do not hold several, inside the frame.
    const std::vector<DrawCall> marks = Only(calls, "Rectangle");
    EXPECT_GT(marks.size(), 280u);
    EXPECT_LE(marks.size(), 300u);
    for (const DrawCall& mark : marks) {
      EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1)
                      .contains(QPoint((mark.args[0] + mark.args[2]) / 2,
                                       (mark.args[1] + mark.args[3]) / 2)))
          << mark;
    }
  }
}

// Each axis of the map carries ticks at round numbers in the data's units,
// longitude and latitude in degrees, North up: the top tick the largest.
TEST_F(KrigingWindowTest, AxesCarryRoundTicksInTheDatasUnits) {
  for (bool lonLat : {false, true}) {
    SCOPED_TRACE(lonLat);
    OpenAndCompute(SurveyPoints(300, lonLat));
    EXPECT_EQ(Text(IDC_KRIG_CELL_UNIT), lonLat ? "deg" : "m");
    if (lonLat) {
      EXPECT_EQ(Text(IDC_KRIG_CELL), "0.005");
    }
    const std::vector<DrawCall> calls = Recorded();
    EXPECT_TRUE(HasText(calls, lonLat ? "Longitude (deg)" : "x (m)"));
    EXPECT_TRUE(HasText(calls, lonLat ? "Latitude (deg)" : "y (m)"));
    const QRect frame = MapFrame(calls);
    // Tick numbers by their top, and by their right, each with where it
    // stands along its axis.
    std::map<int, std::vector<double>> rows, columns;
    std::map<int, std::vector<int>> heights;
    for (const Placed& t : Texts()) {
      char* end = nullptr;
      const double value = std::strtod(t.text.c_str(), &end);
      if (end == t.text.c_str() || *end != '\0') continue;
      if (t.box.top() > frame.bottom()) rows[t.box.top()].push_back(value);
      if (t.box.right() < frame.left()) {
        columns[t.box.right()].push_back(value);
        heights[t.box.right()].push_back(t.box.center().y());
      }
    }
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_TRUE(AreRoundTicks(rows.begin()->second));
    EXPECT_TRUE(AreRoundTicks(columns.begin()->second));
    // North up: the higher a number stands, the larger it is.
    const std::vector<double>& north = columns.begin()->second;
    const std::vector<int>& at = heights.begin()->second;
    for (size_t i = 1; i < north.size(); ++i) {
      EXPECT_EQ(north[i] > north[i - 1], at[i] < at[i - 1]) << north[i];
    }
    EXPECT_GT(*std::max_element(north.begin(), north.end()), lonLat ? 47.5 : 500);
    dlg_->DestroyWindow();
    dlg_ = nullptr;
  }
}

// The picture looks like the window: rendered at the window's resolution
// (the PDF document read back at 96 dpi) and at three times it, every text
// stands where the window draws it, at its size, on the page; at the
// window's smallest and larger, the drawing growing with the window.
TEST_F(KrigingWindowTest, PicturesPutEveryTextWhereTheWindowDoes) {
  OpenAndCompute();
  QWidget* window = dlg_->GetWidget();
  ASSERT_EQ(window->size(), window->minimumSize());
  QTemporaryDir dir;
  const CRect notes = ClientRect(IDC_KRIG_NOTES);
  for (const QSize grown : {QSize(0, 0), QSize(240, 120)}) {
    SCOPED_TRACE(grown.width());
    window->resize(window->minimumSize() + grown);
    QTest::qWait(10);
    const QRect area = ToQRect(ClientRect(IDC_KRIG_MAP));
    // The notes keep to the bottom under the map, and grow as wide.
    EXPECT_EQ(ClientRect(IDC_KRIG_NOTES).top, notes.top + grown.height());
    EXPECT_EQ(ClientRect(IDC_KRIG_NOTES).Width(), notes.Width() + grown.width());
    EXPECT_LT(area.bottom(), ClientRect(IDC_KRIG_NOTES).top);
    const std::vector<Placed> texts = Texts();
    ASSERT_GT(texts.size(), 12u);

    QApplication::processEvents();
    const QImage painted = window->grab().toImage();
    ExpectSavedPicturesShowTexts([this](const CString& path) { return dlg_->SavePicture(path); },
                                 dir.path(), area, texts, painted, CKrigingDlg::kPictureScale);
  }
}

// Save Picture... suggests POINTFILE-PROPERTY-krige.png beside the point
// file and writes what the name's ending asks for; a name of no format is
// refused with the list of formats.
TEST_F(KrigingWindowTest, SavePictureWritesTheFormatOfTheName) {
  OpenAndCompute();
  QTemporaryDir folder;
  dlg_->SetPointFile(folder.filePath("soil samples.txt").toStdString().c_str());
  EXPECT_EQ(dlg_->PictureName(),
            CString(folder.filePath("soil samples-Zn-krige.png").toStdString()));
  responder_.AnswerFile(dlg_->PictureName());
  Click(IDC_KRIG_SAVE_PICTURE);
  ASSERT_EQ(responder_.fileDialogs.size(), 1u);
  EXPECT_FALSE(responder_.fileDialogs[0].open);
  EXPECT_EQ(responder_.fileDialogs[0].fileName, "soil samples-Zn-krige.png");
  EXPECT_EQ(responder_.fileDialogs[0].filter, kPictureFilter);
  const QImage png(folder.filePath("soil samples-Zn-krige.png"), "PNG");
  EXPECT_EQ(png.size(), ToQRect(ClientRect(IDC_KRIG_MAP)).size() * CKrigingDlg::kPictureScale);

  const QString pdf = folder.filePath("map.PDF"), gif = folder.filePath("map.gif");
  responder_.AnswerFile(CString(pdf.toStdString()));
  Click(IDC_KRIG_SAVE_PICTURE);
  EXPECT_TRUE(ReadPdfPage(pdf).read);
  responder_.AnswerFile(CString(gif.toStdString()));
  Click(IDC_KRIG_SAVE_PICTURE);
  EXPECT_FALSE(QFile::exists(gif));
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{kPictureFormatsMessage});
}

// Save GeoTIFF... writes the grid as GDAL reads it back: its extent, cells,
// two bands of the property, and the raster's own numbers; where it cannot,
// it says why and leaves every file as it was.
TEST_F(KrigingWindowTest, SaveGeoTiffWritesTheRaster) {
  Open();
  // As a GIS layer's table carries it.
  CoordinateSystem system;
  std::string error;
  ASSERT_TRUE(CoordinateSystemFromDefinition("EPSG:28992", system, error)) << error;
  dlg_->SetCoordinateSystem(system.wkt);
  Field(IDC_KRIG_CELL)->setText("20");
  Field(IDC_KRIG_RADIUS)->setText("60");
  Field(IDC_KRIG_MINIMUM)->setText("3");
  ASSERT_EQ(dlg_->Compute(), CKrigingDlg::ComputeOutcome::kShown);
  QTemporaryDir folder;
  dlg_->SetPointFile(folder.filePath("soil.txt").toStdString().c_str());
  const std::string path = folder.filePath("soil-Zn-krige.tif").toStdString();
  EXPECT_EQ(dlg_->GeoTiffName(), CString(path));
  responder_.AnswerFile(dlg_->GeoTiffName());
  Click(IDC_KRIG_SAVE_TIFF);
  ASSERT_EQ(responder_.fileDialogs.size(), 1u);
  EXPECT_EQ(responder_.fileDialogs[0].fileName, "soil-Zn-krige.tif");
  EXPECT_EQ(responder_.fileDialogs[0].filter, "GeoTIFF(*.tif;*.tiff)|*.tif;*.tiff||");
  ASSERT_TRUE(responder_.boxes.empty()) << responder_.boxes[0].text.str();

  const KrigingRaster& raster = dlg_->GetView().raster;
  const GridGeometry& grid = raster.geometry();
  const GeoTiffRaster back = ReadGeoTiff(path);
  ASSERT_TRUE(back.read);
  EXPECT_EQ(back.columns, grid.columns);
  EXPECT_EQ(back.rows, grid.rows);
  // Over the points' extent from its lower left corner, cells of 20 m.
  EXPECT_EQ(back.transform[0], points_->frame.xMin);
  EXPECT_EQ(back.transform[1], 20);
  EXPECT_EQ(back.transform[3], points_->frame.yMin + 20.0 * static_cast<double>(grid.rows));
  EXPECT_EQ(back.transform[5], -20);
  EXPECT_GE(back.transform[0] + 20.0 * back.columns, points_->frame.xMax);
  EXPECT_EQ(back.names, (std::vector<std::string>{"Zn", "Zn_var"}));
  EXPECT_EQ(back.authority, "EPSG:28992");
  int missing = 0;
  for (size_t t = 0; t < raster.Predictions(0).size(); ++t) {
    ASSERT_TRUE(Same(back.values[0][t], raster.Predictions(0)[t])) << t;
    ASSERT_TRUE(Same(back.values[1][t], raster.Variances(0)[t])) << t;
    missing += std::isnan(back.values[0][t]);
  }
  EXPECT_GT(missing, 0);

  const std::string missingFolder = folder.filePath("gone/map.tif").toStdString();
  responder_.AnswerFile(CString(missingFolder));
  Click(IDC_KRIG_SAVE_TIFF);
  EXPECT_EQ(
      responder_.MessageTexts(),
      std::vector<CString>{CString("The GeoTIFF could not be saved.\nThe folder " +
                                   folder.filePath("gone").toStdString() + " does not exist.")});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(missingFolder)));
}

}  // namespace

namespace {

// Renders the README's picture of the window (docs/kriging-map.png) from
// the point file DALK_PICTURE_POINTS; plot/make_picture.sh runs it.
TEST(KrigingPicture, DISABLED_Window) {
  const char* pointFile = std::getenv("DALK_PICTURE_POINTS");
  const char* dir = std::getenv("DALK_PICTURE_DIR");
  ASSERT_TRUE(pointFile != nullptr && dir != nullptr)
      << "set DALK_PICTURE_POINTS and DALK_PICTURE_DIR (see plot/make_picture.sh)";
  RunPoints points;
  const LagParameters lags{64, 64, 640};
  ASSERT_TRUE(PlanarRunPointsOf(pointFile, lags, points));
  TestResponder responder;
  auto* dlg = new CKrigingDlg(std::make_shared<const RunPoints>(std::move(points)), lags);
  ASSERT_TRUE(dlg->Create(CKrigingDlg::IDD, nullptr));
  dlg->ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(dlg->Compute(), CKrigingDlg::ComputeOutcome::kShown);
  const QString path = QString::fromLocal8Bit(dir) + "/kriging-map.png";
  EXPECT_TRUE(SaveGrownWindow(*dlg, 4, 5, path)) << path.toStdString();
  dlg->DestroyWindow();
}

}  // namespace
