#include "plot/DirectionsDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/run/RunChecks.h"
#include "analysis/testing/AnisotropicField.h"
#include "platform/ui/ImageDC.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/testing/ImageInk.h"
#include "platform/ui/testing/PdfPages.h"
#include "platform/ui/testing/RealMessageBoxes.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/DirectionsDlgTemplate.h"
#include "plot/DrawingTestSupport.h"
#include "plot/PictureFile.h"

namespace {

// The run's points of two properties drawn from fields with a clear
// anisotropy (major axis at 60 degrees, ratio 0.4) and without one.
RunPoints FieldPoints(int count, std::vector<CString> names = {"Zn", "Pb"}) {
  AnisotropicModel anisotropic;
  anisotropic.model.kind = VariogramModelKind::kSpherical;
  anisotropic.model.nugget = 0;
  anisotropic.model.partialSill = 1;
  anisotropic.model.range = 400;
  anisotropic.azimuth = 60;
  anisotropic.ratio = 0.4;
  AnisotropicModel isotropic = anisotropic;
  isotropic.ratio = 1;
  std::vector<FieldPoint> first = AnisotropicField(anisotropic, count, 1000, 7);
  std::vector<FieldPoint> second = first;
  DrawFieldValues(isotropic, second, 8);
  RunPoints points;
  points.columns = {2, 3};
  points.names = std::move(names);
  points.values.resize(2);
  for (int i = 0; i < count; ++i) {
    points.rows.push_back(i);
    points.x.push_back(first[static_cast<size_t>(i)].x);
    points.y.push_back(first[static_cast<size_t>(i)].y);
    points.values[0].push_back(first[static_cast<size_t>(i)].z);
    points.values[1].push_back(second[static_cast<size_t>(i)].z);
  }
  points.variances = {SampleVariance(first), SampleVariance(second)};
  return points;
}

// Interval 50 m up to 500 m: eleven lag classes.
const LagParameters kLags{50, 50, 500};

// The points of samples/valley_samples.txt (planar, every property) with
// the lag classes of the README: interval 100 m up to 800 m.
const LagParameters kValleyLags{100, 100, 800};
bool ValleyPoints(RunPoints& points) {
  const std::filesystem::path file =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "samples/valley_samples.txt";
  return PlanarRunPointsOf(file.string(), kValleyLags, points);
}

// A directions and map window on the heap over the field's points, shown
// and computed; destroyed (and so deleted) at the end.
class DirectionsWindowTest : public ::testing::Test {
 protected:
  // There is no delete here because the window deletes itself once destroyed; a second one would
  // free it twice.
  void TearDown() override {
    if (dlg_ != nullptr) dlg_->DestroyWindow();
  }

  void Open(int count = 400, std::vector<CString> names = {"Zn", "Pb"}) {
    dlg_ = new CDirectionsDlg(
        std::make_shared<const RunPoints>(FieldPoints(count, std::move(names))), kLags);
    ASSERT_TRUE(dlg_->Create(CDirectionsDlg::IDD, nullptr));
    dlg_->ShowWindow(SW_SHOWNORMAL);
  }
  void OpenAndCompute(int count = 400) {
    Open(count);
    ASSERT_EQ(dlg_->Compute(), CDirectionsDlg::ComputeOutcome::kShown);
  }

  CRect ClientRect(int id) {
    CRect r;
    dlg_->GetDlgItem(id)->GetWindowRect(&r);
    dlg_->ScreenToClient(&r);
    return r;
  }
  QLineEdit* Azimuths() {
    return qobject_cast<QLineEdit*>(dlg_->GetDlgItem(IDC_DIR_AZIMUTHS)->GetWidget());
  }
  // The rectangle a picture shows, in client pixels: the map and the series
  // down to the estimate's lower edge.
  QRect PictureArea() {
    const CRect map = ClientRect(IDC_DIR_MAP), estimate = ClientRect(IDC_DIR_ESTIMATE),
                series = ClientRect(IDC_DIR_SERIES);
    return QRect(QPoint(map.left, map.top),
                 QPoint(std::max(series.right, estimate.right) - 1, estimate.bottom - 1));
  }

  // Every text the window draws, where it draws it.
  std::vector<Placed> WindowTexts() {
    CTextBoundsDC dc;
    dlg_->DrawMap(&dc, ClientRect(IDC_DIR_MAP));
    dlg_->DrawSeries(&dc, ClientRect(IDC_DIR_SERIES));
    dlg_->DrawEstimate(&dc, ClientRect(IDC_DIR_ESTIMATE));
    return PlacedTexts(dc);
  }
  std::vector<Placed> SeriesTexts() {
    CTextBoundsDC dc;
    dlg_->DrawSeries(&dc, ClientRect(IDC_DIR_SERIES));
    return PlacedTexts(dc);
  }
  // The window as painted.
  QImage Painted() {
    QApplication::processEvents();
    return dlg_->GetWidget()->grab().toImage();
  }

  TestResponder responder_;
  CDirectionsDlg* dlg_ = nullptr;
};

TEST_F(DirectionsWindowTest, ShowsTheEstimateOfTheChosenProperty) {
  OpenAndCompute();
  const DirectionsView& view = dlg_->GetView();
  EXPECT_EQ(view.azimuths, (std::vector<double>{0, 45, 90, 135}));
  ASSERT_EQ(view.directional.size(), 4u);
  ASSERT_EQ(view.anisotropy.estimates.size(), 2u);

  // The anisotropic property: its major axis near 60 degrees.
  const AnisotropyEstimate& zn = view.anisotropy.estimates[0].estimate;
  ASSERT_EQ(zn.status, AnisotropyStatus::kOk) << dlg_->EstimateText().str();
  EXPECT_NEAR(zn.model.azimuth, 60, 20);
  EXPECT_LT(zn.model.ratio, 0.75);
  EXPECT_EQ(dlg_->EstimateText().str().rfind("Zn, ", 0), 0u) << dlg_->EstimateText().str();
  // Drawn under the map and the series, every word of it, line by line.
  const auto drawnEstimate = [this] {
    CTextBoundsDC dc;
    dlg_->DrawEstimate(&dc, ClientRect(IDC_DIR_ESTIMATE));
    std::string joined;
    for (const CTextBoundsDC::Text& t : dc.GetTexts())
      joined += (joined.empty() ? "" : " ") + t.text.str();
    return joined;
  };
  EXPECT_EQ(drawnEstimate(), dlg_->EstimateText().str());

  // The chooser: choosing Pb with the keyboard shows Pb's estimate.
  auto* combo = qobject_cast<QComboBox*>(dlg_->GetDlgItem(IDC_DIR_PROPERTY)->GetWidget());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1).toStdString(), "Pb");
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(dlg_->GetProperty(), 1);
  EXPECT_EQ(drawnEstimate().rfind("Pb", 0), 0u) << drawnEstimate();
}

TEST_F(DirectionsWindowTest, DrawsTheMapTheEllipseAndTheSeries) {
  OpenAndCompute();
  const DirectionsView& view = dlg_->GetView();
  const SemivariogramMap& map = view.anisotropy.map;

  CRecordingDC mapDc;
  dlg_->DrawMap(&mapDc, ClientRect(IDC_DIR_MAP));
  int shownCells = 0;
  for (int32_t cell = 0; cell < map.cells(); ++cell) {
    shownCells += map.Pairs(cell, 0) >= CDirectionsDlg::kMinimumCellPairs ? 1 : 0;
  }
  ASSERT_GT(shownCells, 0);
  // A fill per shown cell and 32 for the colour bar.
  EXPECT_EQ(Only(mapDc.GetCalls(), "FillRect").size(), static_cast<size_t>(shownCells + 32));
  // The frame, the major axis and the 72 segments of the ellipse.
  EXPECT_GE(Only(mapDc.GetCalls(), "LineTo").size(), 4u + 1u + 72u);
  EXPECT_TRUE(HasText(mapDc.GetCalls(), "East (m)"));

  CRecordingDC seriesDc;
  dlg_->DrawSeries(&seriesDc, ClientRect(IDC_DIR_SERIES));
  // A mark per class with pairs in each direction.
  size_t marks = 0;
  for (const Semivariogram& direction : view.directional) {
    for (int32_t k = 0; k < direction.classes(); ++k) marks += direction.ValuePairs(k, 0) > 0;
  }
  EXPECT_EQ(Only(seriesDc.GetCalls(), "Rectangle").size(), marks);
  for (const char* legend : {"0 deg", "45 deg", "90 deg", "135 deg"}) {
    EXPECT_TRUE(HasText(seriesDc.GetCalls(), legend)) << legend;
  }
}

// Each axis carries ticks at round numbers, equally spaced, the labels of
// one axis in a row (or a column) with their ticks: the map's east and
// north axes from -500 to 500 m and its colour bar, the distances and the
// relative values of the series.
TEST_F(DirectionsWindowTest, AxesCarryTicksAtRoundNumbers) {
  OpenAndCompute();
  std::map<int, std::vector<double>> rows, columns;  // numbers by their top, and by their right
  for (const Placed& t : WindowTexts()) {
    char* end = nullptr;
    const double value = std::strtod(t.text.c_str(), &end);
    if (end == t.text.c_str() || *end != '\0') continue;
    rows[t.box.top()].push_back(value);
    columns[t.box.right()].push_back(value);
  }
  int horizontal = 0, vertical = 0;
  for (const auto& [top, ticks] : rows) horizontal += AreRoundTicks(ticks);
  for (const auto& [right, ticks] : columns) vertical += AreRoundTicks(ticks);
  EXPECT_EQ(horizontal, 2);  // east, distance
  EXPECT_GE(vertical, 2);    // north, relative value (the colour bar's scale is left-aligned)
}

// The picture looks like the window: rendered at the window's resolution
// (the PDF document read back at 96 dpi) and at three times it, every text
// stands where the window draws it, at its size, whole on the page; each
// legend entry beside its swatch. At the window's smallest and larger.
TEST_F(DirectionsWindowTest, PicturesPutEveryTextWhereTheWindowDoes) {
  OpenAndCompute();
  QWidget* window = dlg_->GetWidget();
  ASSERT_EQ(window->size(), window->minimumSize());
  QTemporaryDir dir;
  for (const QSize grown : {QSize(0, 0), QSize(260, 90)}) {
    SCOPED_TRACE(grown.width());
    window->resize(window->minimumSize() + grown);
    QTest::qWait(10);
    const QRect area = PictureArea();
    const std::vector<Placed> texts = WindowTexts();
    ASSERT_GT(texts.size(), 30u);

    // In the window, each text's ink lies in its box, centred in it.
    const QImage painted = Painted();
    // In the PDF document, at 96 dpi, each word lies in the box of the text
    // it belongs to, as high as it, and on the page; in the PNG picture,
    // three pixels to each of the window's.
    ExpectSavedPicturesShowTexts([this](const CString& path) { return dlg_->SavePicture(path); },
                                 dir.path(), area, texts, painted, CDirectionsDlg::kPictureScale);
  }
}

// Each direction's azimuth stands on the line of its swatch, right of it,
// in the window and in the PDF document alike.
TEST_F(DirectionsWindowTest, LegendLabelsStandBesideTheirSwatches) {
  OpenAndCompute();
  CRecordingDC recording;
  dlg_->DrawSeries(&recording, ClientRect(IDC_DIR_SERIES));
  std::vector<QRect> swatches;
  for (const DrawCall& fill : Only(recording.GetCalls(), "FillRect")) {
    swatches.push_back(
        QRect(QPoint(fill.args[0], fill.args[1]), QPoint(fill.args[2] - 1, fill.args[3] - 1)));
  }
  std::vector<Placed> labels;
  for (const Placed& t : SeriesTexts()) {
    if (t.text.find(" deg") != std::string::npos) labels.push_back(t);
  }
  ASSERT_EQ(labels.size(), 4u);
  ASSERT_EQ(swatches.size(), 4u);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("legend.pdf");
  ASSERT_TRUE(dlg_->SavePicture(CString(pdf.toStdString())));
  const PdfPage page = ReadPdfPage(pdf);
  for (size_t d = 0; d < labels.size(); ++d) {
    SCOPED_TRACE(labels[d].text);
    const QRect& swatch = swatches[d];
    EXPECT_LE(std::abs(labels[d].box.center().y() - swatch.center().y()), 1);
    EXPECT_GT(labels[d].box.left(), swatch.right());
    EXPECT_LT(labels[d].box.left() - swatch.right(), 10);
    const std::string azimuth = labels[d].text.substr(0, labels[d].text.find(' '));
    int found = 0;
    for (const PdfWord& word : page.words) {
      const QRectF box = word.box.translated(PictureArea().topLeft());
      if (word.text.toStdString() != azimuth || box.left() < swatch.right()) continue;
      ++found;
      EXPECT_NEAR(box.center().y(), swatch.center().y(), 2);
    }
    EXPECT_EQ(found, 1);
  }
}

// Eight directions at the window's smallest: the legend takes columns, and
// every entry shows whole in the series' region, clear of the others and
// of the axes' texts.
TEST_F(DirectionsWindowTest, EightDirectionsFitTheLegend) {
  OpenAndCompute();
  Azimuths()->setText("0, 22.5, 45, 67.5, 90, 112.5, 135, 157.5");
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  ASSERT_EQ(dlg_->GetView().azimuths.size(), 8u);
  ASSERT_TRUE(responder_.boxes.empty());
  const QRect series = ToQRect(ClientRect(IDC_DIR_SERIES));
  const std::vector<Placed> texts = SeriesTexts();
  int legend = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_TRUE(series.contains(texts[i].box));
    legend += texts[i].text.find(" deg") != std::string::npos;
    for (size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(texts[i].box.intersects(texts[j].box)) << "and " << texts[j].text;
    }
  }
  EXPECT_EQ(legend, 8);
}

// The estimate wraps at the window's width; at the window's smallest its
// region holds every line of the longest estimates: those of the sample
// whose conductivity shows no direction, under long names.
TEST_F(DirectionsWindowTest, TheEstimateShowsWholeAtTheSmallestSize) {
  RunPoints points;
  ASSERT_TRUE(ValleyPoints(points));
  points.names = {"Nitrate (mg/l) in groundwater", "Electrical conductivity (uS/cm)"};
  dlg_ = new CDirectionsDlg(std::make_shared<const RunPoints>(std::move(points)), kValleyLags);
  ASSERT_TRUE(dlg_->Create(CDirectionsDlg::IDD, nullptr));
  dlg_->ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(dlg_->Compute(), CDirectionsDlg::ComputeOutcome::kShown);
  QWidget* window = dlg_->GetWidget();
  ASSERT_EQ(window->size(), window->minimumSize());
  ASSERT_EQ(dlg_->GetView().anisotropy.estimates[1].estimate.status,
            AnisotropyStatus::kNoDirection);
  const QRect estimate = ToQRect(ClientRect(IDC_DIR_ESTIMATE));
  for (int p = 0; p < 2; ++p) {
    dlg_->SetProperty(p);
    CTextBoundsDC dc;
    dlg_->DrawEstimate(&dc, ClientRect(IDC_DIR_ESTIMATE));
    EXPECT_GE(dc.GetTexts().size(), 2u);
    for (const CTextBoundsDC::Text& line : dc.GetTexts()) {
      EXPECT_TRUE(estimate.contains(ToQRect(line.bounds))) << line.text.str();
    }
  }
}

TEST_F(DirectionsWindowTest, CopyPutsTheTableOfEstimatesOnTheClipboard) {
  OpenAndCompute();
  QApplication::clipboard()->clear();
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_COPY)->GetWidget(), Qt::LeftButton);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, AnisotropyTableText(dlg_->GetView().anisotropy.estimates).str());
  EXPECT_EQ(copied.rfind(std::string(kAnisotropyTableHeader) + "\nZn\t", 0), 0u) << copied;
}

TEST_F(DirectionsWindowTest, ApplyComputesTheFanTyped) {
  OpenAndCompute();
  Azimuths()->setText("150, 30 210");  // 210 is 30 again
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(responder_.MessageTexts(),
            std::vector<CString>{"210 is the same direction as 30: azimuths count modulo 180, so "
                                 "give each direction once."});
  EXPECT_EQ(dlg_->GetView().azimuths.size(), 4u);

  Azimuths()->setText("150, 30");
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(responder_.boxes.size(), 1u);
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{30, 150}));
  EXPECT_EQ(dlg_->GetView().directional.size(), 2u);
}

// Enter in the fan's field applies the fan; Enter anywhere else, a focused
// Close included, leaves the window open; Escape closes it.
TEST_F(DirectionsWindowTest, EnterAppliesTheFanAndOnlyEscapeCloses) {
  OpenAndCompute();
  // Keys go to the control that has the focus; the window need not be the
  // active one (a progress dialog may have taken that).
  QLineEdit* field = Azimuths();
  field->setFocus();
  field->setText("20, 110");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{20, 110}));
  EXPECT_TRUE(dlg_->IsWindowVisible());
  EXPECT_TRUE(responder_.boxes.empty());

  for (int id : {IDC_DIR_PROPERTY, IDCANCEL}) {
    QWidget* control = dlg_->GetDlgItem(id)->GetWidget();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_Enter);
    EXPECT_TRUE(dlg_->IsWindowVisible()) << id;
  }
  // On a focused Copy, Enter clicks it.
  QApplication::clipboard()->clear();
  QWidget* copy = dlg_->GetDlgItem(IDC_DIR_COPY)->GetWidget();
  copy->setFocus();
  QTest::keyClick(copy, Qt::Key_Return);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), dlg_->CopyText().str());
  EXPECT_TRUE(dlg_->IsWindowVisible());
  EXPECT_FALSE(qobject_cast<QPushButton*>(dlg_->GetDlgItem(IDCANCEL)->GetWidget())->isDefault());

  QTest::keyClick(copy, Qt::Key_Escape);
  EXPECT_FALSE(dlg_->IsWindowVisible());
  EXPECT_TRUE(responder_.boxes.empty());
}

// A refused fan is told in the real message box, closed by Enter as a user
// closes it: the window keeps its fan and is the one to go on with.
TEST_F(DirectionsWindowTest, ABadFanIsToldInTheRealBox) {
  OpenAndCompute();
  Azimuths()->setText("north");
  std::vector<std::string> shown;
  {
    RealMessageBoxes boxes(Qt::Key_Return);
    QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
    shown = boxes.texts;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "north is not a number: give each azimuth in degrees, such as 0, 45, 90, "
                       "135."}));
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_TRUE(dlg_->GetWidget()->isVisible());
}

// Cancel in the real progress dialog: the window stays with what it showed
// before (nothing, for its first run) and says so as Go! does.
TEST_F(DirectionsWindowTest, CancelKeepsTheWindowWithWhatItShowed) {
  Open(1500);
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
    EXPECT_EQ(dlg_->Compute(), CDirectionsDlg::ComputeOutcome::kCancelled);
  }
  EXPECT_TRUE(dlg_->IsWindowVisible());
  EXPECT_TRUE(dlg_->GetView().directional.empty());
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{"The run was cancelled."});

  SetProgressDialogDelay(previousDelay);
  ASSERT_EQ(dlg_->Compute(), CDirectionsDlg::ComputeOutcome::kShown);
  const CString before = dlg_->EstimateText();
  responder_.boxes.clear();
  SetProgressDialogDelay(0);
  {
    ScopedModalObserver observer(cancelEach);
    Azimuths()->setText("10, 100");
    QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  }
  SetProgressDialogDelay(previousDelay);
  EXPECT_EQ(progressDialogs, 2);
  EXPECT_TRUE(dlg_->IsWindowVisible());
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_EQ(dlg_->EstimateText(), before);
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{"The run was cancelled."});
}

// Save Picture... suggests POINTFILE-PROPERTY-directions.png beside the
// point file, and writes what the name's ending asks for.
TEST_F(DirectionsWindowTest, SavePictureSuggestsTheNameOfThePointFileAndProperty) {
  Open(400, {"EC", "NO3/l"});
  ASSERT_EQ(dlg_->Compute(), CDirectionsDlg::ComputeOutcome::kShown);
  QTemporaryDir folder;
  const std::string pointFile = folder.filePath("valley samples.txt").toStdString();
  dlg_->SetPointFile(pointFile.c_str());
  EXPECT_EQ(dlg_->PictureName(),
            CString(folder.filePath("valley samples-EC-directions.png").toStdString()));
  dlg_->SetProperty(1);
  EXPECT_EQ(dlg_->PictureName(),
            CString(folder.filePath("valley samples-NO3_l-directions.png").toStdString()));

  responder_.AnswerFile(dlg_->PictureName());
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_SAVE)->GetWidget(), Qt::LeftButton);
  ASSERT_EQ(responder_.fileDialogs.size(), 1u);
  EXPECT_EQ(responder_.fileDialogs[0].folder, CString(folder.path().toStdString()));
  EXPECT_EQ(responder_.fileDialogs[0].fileName, "valley samples-NO3_l-directions.png");
  EXPECT_EQ(responder_.fileDialogs[0].filter, kPictureFilter);
  EXPECT_FALSE(QImage(folder.filePath("valley samples-NO3_l-directions.png"), "PNG").isNull());

  const QString jpeg = folder.filePath("d.jpeg"), gif = folder.filePath("d.gif");
  responder_.AnswerFile(CString(jpeg.toStdString()));
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_SAVE)->GetWidget(), Qt::LeftButton);
  EXPECT_FALSE(QImage(jpeg, "JPEG").isNull());
  responder_.AnswerFile(CString(gif.toStdString()));
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_SAVE)->GetWidget(), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(gif));
  EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{kPictureFormatsMessage});
  EXPECT_FALSE(dlg_->SavePicture(folder.filePath("missing/d.png").toStdString().c_str()));

  // Without a point file, the property's name alone.
  dlg_->SetPointFile("");
  EXPECT_EQ(dlg_->PictureName(), "NO3_l-directions.png");
}

TEST(DirectionsFanTest, ParseAzimuths) {
  std::vector<double> azimuths;
  EXPECT_EQ(CDirectionsDlg::ParseAzimuths("0, 45,90 135", azimuths), "");
  EXPECT_EQ(azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_EQ(CDirectionsDlg::ParseAzimuths("-30,200", azimuths), "");
  EXPECT_EQ(azimuths, (std::vector<double>{20, 150}));
  const struct {
    const char* text;
    const char* wrong;
  } cases[] = {
      {"", "Give at least one azimuth in degrees, such as 0, 45, 90, 135."},
      {" , ", "Give at least one azimuth in degrees, such as 0, 45, 90, 135."},
      {"abc", "abc is not a number: give each azimuth in degrees, such as 0, 45, 90, 135."},
      {"0, 45, 9o", "9o is not a number: give each azimuth in degrees, such as 0, 45, 90, 135."},
      {"1e999", "1e999 is not a number: give each azimuth in degrees, such as 0, 45, 90, 135."},
      {"45, 225",
       "225 is the same direction as 45: azimuths count modulo 180, so give each "
       "direction once."},
      {"0,180",
       "180 is the same direction as 0: azimuths count modulo 180, so give each "
       "direction once."},
      {"10, 45.0, 45",
       "45 is the same direction as 45.0: azimuths count modulo 180, so give "
       "each direction once."},
      {"1,2,3,4,5,6,7,8,9", "The fan takes at most eight directions."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CDirectionsDlg::ParseAzimuths(c.text, azimuths), c.wrong) << c.text;
    EXPECT_EQ(azimuths, (std::vector<double>{20, 150})) << c.text;
  }
}

}  // namespace

namespace {

// Renders the README's picture of the window (docs/directions-map.png) from
// the point file DALK_PICTURE_POINTS; plot/make_picture.sh runs it.
TEST(DirectionsPicture, DISABLED_Window) {
  const char* pointFile = std::getenv("DALK_PICTURE_POINTS");
  const char* dir = std::getenv("DALK_PICTURE_DIR");
  ASSERT_TRUE(pointFile != nullptr && dir != nullptr)
      << "set DALK_PICTURE_POINTS and DALK_PICTURE_DIR (see plot/make_picture.sh)";
  RunPoints points;
  ASSERT_TRUE(PlanarRunPointsOf(pointFile, {100, 100, 800}, points));
  TestResponder responder;
  auto* dlg = new CDirectionsDlg(std::make_shared<const RunPoints>(std::move(points)),
                                 LagParameters{100, 100, 800});
  ASSERT_TRUE(dlg->Create(CDirectionsDlg::IDD, nullptr));
  dlg->ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(dlg->Compute(), CDirectionsDlg::ComputeOutcome::kShown);
  const QString path = QString::fromLocal8Bit(dir) + "/directions-map.png";
  EXPECT_TRUE(SaveGrownWindow(*dlg, 3, 4, path)) << path.toStdString();
  dlg->DestroyWindow();
}

}  // namespace
