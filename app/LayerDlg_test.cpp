// Opening GIS files in the main window: the open dialog's file types, and
// the question which layer to read when a file holds several layers of
// points.
#include "app/LayerDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <string>
#include <vector>

#include "app/DalkDlg.h"
#include "app/DataDlg.h"
#include "app/LayerDlgTemplate.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "core/testing/GisFiles.h"
#include "platform/ui/testing/ScopedHomeFolder.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

// Both points lie within the range of degrees, and the layer has one numeric field.
TestLayer PointLayer(const std::string& name, const std::string& system) {
  TestLayer layer;
  layer.name = name;
  layer.system = system;
  layer.fields = {{"Zn", OFTReal}};
  layer.features = {{"POINT (5.1 52.1)", {1.5}}, {"POINT (5.2 52.3)", {2.5}}};
  return layer;
}

// A polygon layer first, then two layers of points.
std::vector<TestLayer> Survey() {
  TestLayer parcels;
  parcels.name = "parcels";
  parcels.type = wkbPolygon;
  parcels.fields = {{"Area", OFTReal}};
  // The closed ring is a triangle, half of a 10 by 10 square, which gives the area of 50.
  parcels.features = {{"POLYGON ((0 0,10 0,10 10,0 0))", {50.0}}};
  // The tests rely on this order: the refusal test takes element 0 as its layer without points,
  // and the question must list wells before springs.
  return {parcels, PointLayer("wells", "EPSG:4326"), PointLayer("springs", "EPSG:4326")};
}

// Reads the entries from the control itself, so a test checks what the list shows, in its order.
std::vector<std::string> Entries(const CListBox& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    entries.push_back(text.str());
  }
  return entries;
}

// The real file dialog: its types read as the filter names them, text first,
// and the GIS type lists the GIS files.
TEST(GisOpenDialogTest, OffersTextThenGisLayersThenAllFiles) {
  // The counts awaited below, 1 and 3, hold only if the dialog lists this folder and nothing else
  // is in it.
  ScopedHomeFolder home;
  // One text file, three GIS files, and a .csv that neither of the first two file types may list.
  for (const char* name : {"wells.txt", "wells.gpkg", "springs.shp", "notes.csv", "roads.kml"}) {
    QFile file(QString::fromStdString((home.Path() + "/" + name).str()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Filled while the file dialog is open and compared after the main window has closed.
  QStringList types, listedText, listedGis;
  CDalkDlg dlg;
  RunModal(
      dlg,
      [&](CDalkDlg& main) {
        // Queued before the click on Browse, because that click does not return until the file
        // dialog closes. The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
          auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(dialog, nullptr);
          // These are the object names inside Qt's own file dialog; a native system dialog has no
          // such child widgets.
          auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
          auto* view = dialog->findChild<QListView*>("listView");
          ASSERT_TRUE(combo != nullptr && view != nullptr);
          for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
          // Counts rows under the view's root index, which is the folder on show, not the top of
          // the file system model.
          const auto listed = [view] {
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
              names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            return names;
          };
          // Qt reads the folder in the background, so the list is polled until it holds the
          // expected number of files.
          EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 1; }));
          listedText = listed();
          QTest::keyClick(combo, Qt::Key_Down);  // the GIS point layers
          EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 3; }));
          listedGis = listed();
          // Closes the file dialog without a choice, which lets the click on Browse return.
          QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Click(main, IDC_BROWSE);
      },
      [](CDalkDlg& main) { Click(main, IDC_EXIT); });
  EXPECT_EQ(types.join(" | ").toStdString(),
            "DataFile(*.txt) | GIS point layers (*.gpkg *.shp *.geojson *.fgb *.gml *.kml) | "
            "All files (*)");
  EXPECT_EQ(listedText.join(" | ").toStdString(), "wells.txt");
  // The view sorts by name, so the order differs from the one the files were created in.
  EXPECT_EQ(listedGis.join(" | ").toStdString(), "roads.kml | springs.shp | wells.gpkg");
}

// Drives the main window through Browse and answers the dialogs that follow. A test sets onLayer
// before it browses to a file that raises the question, since calling an empty std::function
// throws. The handler in Run records what each dialog showed, and the test compares the records
// after Browse returns.
class LayerQuestionTest : public ::testing::Test {
 protected:
  // Runs the main window; `script` works it. Layer questions go to
  // onLayer, data settings dialogs are counted and cancelled after their
  // layer and system are noted.
  void Run(const std::function<void(CDalkDlg&)>& script) {
    CDalkDlg dlg;
    RunModal(
        dlg, script, [](CDalkDlg& main) { Click(main, IDC_EXIT); },
        [this](CDialog& dialog) {
          // Dialogs are told apart by their dynamic type. One of another type fails the test and
          // is closed, so that the run can go on.
          if (auto* layer = dynamic_cast<CLayerDlg*>(&dialog)) {
            ++questions_;
            onLayer(*layer);
            // If onLayer did not close the question, this reports a failure and cancels it;
            // otherwise its modal loop would keep the test waiting.
            IfStillOpen(dialog, [&dialog] {
              ADD_FAILURE() << "the layer question stayed open";
              dialog.EndDialog(IDCANCEL);
            });
          } else if (auto* data = dynamic_cast<CDataDlg*>(&dialog)) {
            // A text table's dialog has no layer rows.
            const bool layer = data->GetDlgItem(IDC_LAYER_NAME) != nullptr;
            // The marker for a text table differs from an empty string, so a test can tell a
            // dialog without layer rows from no dialog at all.
            shownLayer_ = layer ? ControlText(*data, IDC_LAYER_NAME) : "(no layer rows)";
            shownSystem_ = layer ? ControlText(*data, IDC_CRS_NAME) : "";
            // Cancelling leaves the table loaded with the settings it had, so tests can still look
            // at its layer and coordinate type.
            data->EndDialog(IDCANCEL);
          } else {
            ADD_FAILURE() << "unexpected modal dialog";
            dialog.EndDialog(IDCANCEL);
          }
        });
  }

  void Browse(CDalkDlg& dlg, const CString& path) {
    // The answer has to be in place before the click, which opens the file dialog.
    responder_.AnswerFile(path);
    ClickAndReturn(dlg, IDC_BROWSE);
  }

  std::function<void(CLayerDlg&)> onLayer;
  // Counts over the whole test and is not reset between calls of Browse.
  int questions_ = 0;
  // Keeps the text of the last data settings dialog until the next one opens or the test clears
  // it.
  std::string shownLayer_;
  std::string shownSystem_;
  TempFolder folder_;
  TestResponder responder_;
};

TEST_F(LayerQuestionTest, SeveralPointLayersAskWhichToRead) {
  const CString survey = folder_.PathOf("survey.gpkg");
  WriteGisFile(survey.str(), "GPKG", Survey());
  Run([&](CDalkDlg& dlg) {
    // Picks the second layer, so that the result cannot come from the first one, which is selected
    // at the start.
    onLayer = [](CLayerDlg& layer) {
      CString caption;
      layer.GetWindowText(caption);
      EXPECT_EQ(caption, "Choose a Layer");
      auto* question = qobject_cast<QLabel*>(ControlWidget(layer, IDC_LAYER_QUESTION));
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text().toStdString(), kLayerQuestion);
      EXPECT_LE(question->heightForWidth(question->width()), question->height());
      // The layers of points in the file's order, the first chosen.
      EXPECT_EQ(Entries(layer.m_lstLayers), (std::vector<std::string>{"wells", "springs"}));
      EXPECT_GT(layer.m_lstLayers.GetSel(0), 0);
      ClickListItem(layer, IDC_LAYER_LIST, 1);
      PressKey(layer, IDC_LAYER_LIST, Qt::Key_Return);  // Enter is OK
    };
    Browse(dlg, survey);
    EXPECT_EQ(questions_, 1);
    EXPECT_EQ(dlg.GetData().GetLayerName(), "springs");
    EXPECT_EQ(shownLayer_, "springs");
    EXPECT_EQ(shownSystem_, "WGS 84 (EPSG:4326)");
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), survey.str());
    // The output name is the whole input name with .svg added; the .gpkg extension stays.
    EXPECT_EQ(dlg.m_strOutputFile, folder_.PathOf("survey.gpkg.svg"));

    // Cancelled, the question leaves everything as it was.
    shownLayer_.clear();
    // Escape cancels the question, so no layer is chosen.
    onLayer = [](CLayerDlg& layer) { PressKey(layer, IDC_LAYER_LIST, Qt::Key_Escape); };
    Browse(dlg, survey);
    // One question from the first Browse and one from this one.
    EXPECT_EQ(questions_, 2);
    // Still empty after being cleared, so no data settings dialog opened; one would have stored a
    // layer name or the marker.
    EXPECT_EQ(shownLayer_, "");
    // The layer read by the first Browse is still loaded, and the analysis can still be started.
    EXPECT_EQ(dlg.GetData().GetLayerName(), "springs");
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), survey.str());
    EXPECT_TRUE(IsEnabled(dlg, IDC_GO));
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

TEST_F(LayerQuestionTest, OnePointLayerIsReadWithoutAQuestion) {
  const CString wells = folder_.PathOf("wells.geojson");
  WriteGisFile(wells.str(), "GeoJSON", {PointLayer("wells", "EPSG:4326")});
  // Read after the GIS file in the same window, to show that a text table does not keep the layer
  // name of the table before it.
  const CString text = folder_.Write("wells.txt", "X Y Zn\n1 2 3\n4 5 6\n");
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, wells);
    EXPECT_EQ(questions_, 0);
    EXPECT_EQ(shownLayer_, "wells");
    // EPSG:4326 is a system in degrees, so the table starts as longitude/latitude.
    EXPECT_EQ(dlg.GetData().GetCoordType(), CDataFile::kLonLat);
    Browse(dlg, text);
    EXPECT_EQ(questions_, 0);
    EXPECT_EQ(shownLayer_, "(no layer rows)");
    EXPECT_TRUE(dlg.GetData().GetLayerName().IsEmpty());
  });
}

// A file of no layer of points is refused as any file Dalk cannot read.
TEST_F(LayerQuestionTest, FileWithoutPointsIsRefused) {
  const CString parcels = folder_.PathOf("parcels.gpkg");
  // Element 0 of Survey is the polygon layer, so the file holds no points.
  WriteGisFile(parcels.str(), "GPKG", {Survey()[0]});
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, parcels);
    // ASSERT leaves the script here if the count is wrong, before boxes[0] is read.
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text,
              "File Not Exist or Format Error!\nThe layer parcels holds polygons; Dalk needs "
              "points.");
    // Nothing was loaded before, so after the refusal the path stays empty and the analysis cannot
    // be started.
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), "");
    EXPECT_FALSE(IsEnabled(dlg, IDC_GO));
  });
}

}  // namespace
