#include "plot/DirectionsDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/run/RunChecks.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/testing/AnisotropicField.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/testing/RealMessageBoxes.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/DirectionsDlgTemplate.h"

namespace {

// The run's points of two properties drawn from fields with a clear
// anisotropy (major axis at 60 degrees, ratio 0.4) and without one.
RunPoints FieldPoints(int count) {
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
  points.names = {"Zn", "Pb"};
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

std::vector<DrawCall> Only(const std::vector<DrawCall>& calls, const std::string& op) {
  std::vector<DrawCall> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
               [&](const DrawCall& c) { return c.op == op; });
  return out;
}

bool HasText(const std::vector<DrawCall>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const DrawCall& c) { return c.op == "TextOut" && c.text == text; });
}

// A directions and map window on the heap over the field's points, shown
// and computed; destroyed (and so deleted) at the end.
class DirectionsWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (dlg_ != nullptr) dlg_->DestroyWindow();
  }

  void Open(int count = 400) {
    dlg_ = new CDirectionsDlg(std::make_shared<const RunPoints>(FieldPoints(count)), kLags);
    ASSERT_TRUE(dlg_->Create(CDirectionsDlg::IDD, nullptr));
    dlg_->ShowWindow(SW_SHOWNORMAL);
  }

  CRect ClientRect(int id) {
    CRect r;
    dlg_->GetDlgItem(id)->GetWindowRect(&r);
    dlg_->ScreenToClient(&r);
    return r;
  }

  TestResponder responder_;
  CDirectionsDlg* dlg_ = nullptr;
};

TEST_F(DirectionsWindowTest, ShowsTheEstimateOfTheChosenProperty) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
  const DirectionsView& view = dlg_->GetView();
  EXPECT_EQ(view.azimuths, (std::vector<double>{0, 45, 90, 135}));
  ASSERT_EQ(view.directional.size(), 4u);
  ASSERT_EQ(view.anisotropy.estimates.size(), 2u);

  // The anisotropic property: its major axis near 60 degrees.
  const AnisotropyEstimate& zn = view.anisotropy.estimates[0].estimate;
  ASSERT_EQ(zn.status, AnisotropyStatus::kOk) << dlg_->EstimateText().str();
  EXPECT_NEAR(zn.model.azimuth, 60, 20);
  EXPECT_LT(zn.model.ratio, 0.75);
  auto* label = qobject_cast<QLabel*>(dlg_->GetDlgItem(IDC_DIR_ESTIMATE)->GetWidget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), dlg_->EstimateText().str());
  EXPECT_EQ(dlg_->EstimateText().str().rfind("Zn, ", 0), 0u) << dlg_->EstimateText().str();

  // The chooser: choosing Pb with the keyboard shows Pb's estimate.
  auto* combo = qobject_cast<QComboBox*>(dlg_->GetDlgItem(IDC_DIR_PROPERTY)->GetWidget());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1).toStdString(), "Pb");
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(dlg_->GetProperty(), 1);
  EXPECT_EQ(label->text().toStdString().rfind("Pb", 0), 0u) << label->text().toStdString();
}

TEST_F(DirectionsWindowTest, DrawsTheMapTheEllipseAndTheSeries) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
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

TEST_F(DirectionsWindowTest, CopyPutsTheTableOfEstimatesOnTheClipboard) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
  QApplication::clipboard()->clear();
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_COPY)->GetWidget(), Qt::LeftButton);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, AnisotropyTableText(dlg_->GetView().anisotropy.estimates).str());
  EXPECT_EQ(copied.rfind(std::string(kAnisotropyTableHeader) + "\nZn\t", 0), 0u) << copied;
}

TEST_F(DirectionsWindowTest, ApplyComputesTheFanTyped) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
  auto* field = qobject_cast<QLineEdit*>(dlg_->GetDlgItem(IDC_DIR_AZIMUTHS)->GetWidget());
  ASSERT_NE(field, nullptr);
  field->setText("150, 30 210");  // 210 is 30 again
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  ASSERT_EQ(responder_.boxes.size(), 1u);
  EXPECT_EQ(responder_.boxes[0].text,
            "Enter up to eight azimuths in degrees, each once, separated by commas, such as "
            "0, 45, 90, 135.");
  EXPECT_EQ(dlg_->GetView().azimuths.size(), 4u);

  field->setText("150, 30");
  QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(responder_.boxes.size(), 1u);
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{30, 150}));
  EXPECT_EQ(dlg_->GetView().directional.size(), 2u);
}

// The refusal of a fan in the real message box, closed by Enter as a user
// closes it: the window keeps its fan and is the one to go on with.
TEST_F(DirectionsWindowTest, ABadFanIsToldInTheRealBox) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
  auto* field = qobject_cast<QLineEdit*>(dlg_->GetDlgItem(IDC_DIR_AZIMUTHS)->GetWidget());
  ASSERT_NE(field, nullptr);
  field->setText("north");
  std::vector<std::string> shown;
  {
    RealMessageBoxes boxes(Qt::Key_Return);
    QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
    shown = boxes.texts;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Enter up to eight azimuths in degrees, each once, separated by commas, "
                       "such as 0, 45, 90, 135."}));
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_TRUE(dlg_->GetWidget()->isVisible());
}

TEST_F(DirectionsWindowTest, CancelKeepsWhatTheWindowShowed) {
  Open(1500);
  ASSERT_TRUE(dlg_->Compute());
  const CString before = dlg_->EstimateText();
  const int previousDelay = SetProgressDialogDelay(0);
  int progressDialogs = 0;
  {
    ScopedModalObserver observer([&](CDialog& dialog) {
      auto* progress = dynamic_cast<CProgressDlg*>(&dialog);
      ASSERT_NE(progress, nullptr);
      ++progressDialogs;
      QTest::mouseClick(progress->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    auto* field = qobject_cast<QLineEdit*>(dlg_->GetDlgItem(IDC_DIR_AZIMUTHS)->GetWidget());
    field->setText("10, 100");
    QTest::mouseClick(dlg_->GetDlgItem(IDC_DIR_APPLY)->GetWidget(), Qt::LeftButton);
  }
  SetProgressDialogDelay(previousDelay);
  EXPECT_EQ(progressDialogs, 1);
  EXPECT_EQ(dlg_->GetView().azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_EQ(dlg_->EstimateText(), before);
}

TEST_F(DirectionsWindowTest, SavesThePictureAsPngAndPdf) {
  Open();
  ASSERT_TRUE(dlg_->Compute());
  QTemporaryDir folder;
  const std::string png = folder.filePath("d.png").toStdString();
  ASSERT_TRUE(dlg_->SavePicture(png.c_str()));
  QImage image(QString::fromStdString(png));
  const CRect map = ClientRect(IDC_DIR_MAP);
  EXPECT_GE(image.width(), 3 * map.Width());
  const std::string pdf = folder.filePath("d.PDF").toStdString();
  ASSERT_TRUE(dlg_->SavePicture(pdf.c_str()));
  EXPECT_FALSE(dlg_->SavePicture(folder.filePath("missing/d.png").toStdString().c_str()));
}

TEST(DirectionsFanTest, ParseAzimuths) {
  std::vector<double> azimuths;
  EXPECT_TRUE(CDirectionsDlg::ParseAzimuths("0, 45,90 135", azimuths));
  EXPECT_EQ(azimuths, (std::vector<double>{0, 45, 90, 135}));
  EXPECT_TRUE(CDirectionsDlg::ParseAzimuths("-30,200", azimuths));
  EXPECT_EQ(azimuths, (std::vector<double>{20, 150}));
  for (const char* bad : {"", "north", "0,180", "1,2,3,4,5,6,7,8,9", "1e999"}) {
    EXPECT_FALSE(CDirectionsDlg::ParseAzimuths(bad, azimuths)) << bad;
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
  CDataFile table;
  ASSERT_GT(table.Load(pointFile), 0);
  table.SetCoordType(CDataFile::kPlanar);
  table.SetCoordCols(0, 1);
  for (int col = 0; col < table.GetCols(); ++col) {
    table.SetSelect(col, col >= 2 ? CDataFile::kChosen : CDataFile::kNotChosen);
  }
  RunPoints points;
  LagRule rule;
  ASSERT_FALSE(CheckRun(table, {100, 100, 800}, 1, points, rule));
  TestResponder responder;
  auto* dlg = new CDirectionsDlg(std::make_shared<const RunPoints>(std::move(points)),
                                 LagParameters{100, 100, 800});
  ASSERT_TRUE(dlg->Create(CDirectionsDlg::IDD, nullptr));
  dlg->ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(dlg->Compute());
  CRect window;
  dlg->GetWindowRect(&window);
  window.right += window.Width() / 3;
  window.bottom += window.Height() / 4;
  dlg->MoveWindow(&window);
  QApplication::processEvents();
  const QString path = QString::fromLocal8Bit(dir) + "/directions-map.png";
  EXPECT_TRUE(dlg->GetWidget()->grab().save(path, "PNG")) << path.toStdString();
  dlg->DestroyWindow();
}

}  // namespace
