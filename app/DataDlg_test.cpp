#include "app/DataDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <string>
#include <vector>

#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "core/DataFile.h"
#include "core/testing/GisFiles.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

// Five columns; row 0 gives the list items their values.
constexpr char kMetals[] =
    "E N Zn Cu Pb\n"
    "10 50 1.5 7 3\n"
    "30 20 2.5 9 1\n"
    "20 80 0.5 8 2\n";

// Each test gets a fresh folder, table and responder, so no settings or message boxes carry over
// from another test.
class DataDlgTest : public ::testing::Test {
 protected:
  // Writes the text to a file and loads it; a negative result from the table counts as failure.
  void Load(const std::string& name, const std::string& text) {
    ASSERT_GE(table_.Load(folder_.Write(name, text)), 0);
  }

  using Outcome = ModalOutcome;

  // Runs the dialog modally on the table; `script` works it while it shows.
  // A dialog the script left open is then closed with Escape.
  Outcome Run(const std::function<void(CDataDlg&)>& script) {
    // The dialog is built anew for each run, so anything that a second run shows must have come
    // from the table.
    CDataDlg dlg(nullptr, &table_);
    return RunModal(dlg, script,
                    [](CDataDlg& open) { QTest::keyClick(open.GetWidget(), Qt::Key_Escape); });
  }

  // One flag for each column in column order: -1 after a fresh load, then 1 for chosen and 0 for
  // not chosen once OK has been accepted.
  std::vector<int> Flags() const {
    std::vector<int> flags;
    for (int c = 0; c < table_.GetCols(); c++) flags.push_back(table_.GetSelect(c));
    return flags;
  }

  static std::vector<std::string> ListItems(CDataDlg& dlg) {
    std::vector<std::string> items;
    // The texts are read from the Qt list itself, so they are what the user sees and not what the
    // dialog meant to insert.
    const auto* view = qobject_cast<QListWidget*>(dlg.m_lstProperties.GetWidget());
    for (int i = 0; i < view->count(); i++) items.push_back(view->item(i)->text().toStdString());
    return items;
  }

  static std::vector<int> SelectedItems(CDataDlg& dlg) {
    std::vector<int> selected;
    for (int i = 0; i < dlg.m_lstProperties.GetCount(); i++) {
      // GetSel is positive for a selected item; zero and negative results both count as not
      // selected.
      if (dlg.m_lstProperties.GetSel(i) > 0) selected.push_back(i);
    }
    return selected;
  }

  TempFolder folder_;
  CDataFile table_;
  // Records the message boxes the dialog raises, with text, type, caption and owner, so that a
  // test can check them.
  TestResponder responder_;
};

TEST_F(DataDlgTest, AfterAFreshLoadShowsTheTableAndItsDefaultSettings) {
  Load("metals.txt", kMetals);
  Run([&](CDataDlg& dlg) {
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "i");
    EXPECT_EQ(ControlText(dlg, IDC_FILE_TITLE), "metals");
    EXPECT_EQ(ControlText(dlg, IDC_POINTS), "3");
    EXPECT_EQ(ControlText(dlg, IDC_COLUMNS), "5");
    // Column E holds 10, 30 and 20, so its extremes are 10 and 30; N holds 50, 20 and 80, giving
    // 20 and 80.
    EXPECT_EQ(ControlText(dlg, IDC_X_MIN), "10.000000");
    EXPECT_EQ(ControlText(dlg, IDC_X_MAX), "30.000000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MIN), "20.000000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MAX), "80.000000");
    // The table's reset coordinate type is longitude/latitude.
    EXPECT_FALSE(IsChecked(dlg, IDC_RADIO_XY));
    EXPECT_TRUE(IsChecked(dlg, IDC_RADIO_LONLAT));
    EXPECT_EQ(ControlText(dlg, IDC_X_COL_LABEL), "Longitude:");
    EXPECT_EQ(ControlText(dlg, IDC_Y_COL_LABEL), "Latitude:");
    EXPECT_EQ(dlg.m_cmbXCol.GetCount(), 5);
    EXPECT_EQ(dlg.m_cmbXCol.GetCurSel(), 0);
    EXPECT_EQ(dlg.m_cmbYCol.GetCurSel(), 1);
    CString name;
    dlg.m_cmbYCol.GetLBText(3, name);
    EXPECT_EQ(name, "Cu");
    EXPECT_EQ(ListItems(dlg),
              (std::vector<std::string>{"E(10.000000)", "N(50.000000)", "Zn(1.500000)",
                                        "Cu(7.000000)", "Pb(3.000000)"}));
    // The fresh flags are -1, which is not the chosen value, so no item starts selected.
    EXPECT_TRUE(SelectedItems(dlg).empty());
  });
}

TEST_F(DataDlgTest, CoordinateTypeRelabelsAtOnceButReachesTheTableOnlyOnOk) {
  Load("metals.txt", kMetals);
  const Outcome outcome = Run([&](CDataDlg& dlg) {
    Click(dlg, IDC_RADIO_XY);
    EXPECT_EQ(ControlText(dlg, IDC_X_COL_LABEL), "X:");
    EXPECT_EQ(ControlText(dlg, IDC_Y_COL_LABEL), "Y:");
    EXPECT_EQ(dlg.m_nCoordRadio, 0);
    // The member has already changed to 0 while the table still holds 1.
    EXPECT_EQ(table_.GetCoordType(), 1);
    Click(dlg, IDC_RADIO_LONLAT);
    EXPECT_EQ(ControlText(dlg, IDC_X_COL_LABEL), "Longitude:");
    EXPECT_EQ(ControlText(dlg, IDC_Y_COL_LABEL), "Latitude:");
    // The last choice differs from the table's type, so the check after closing would notice a
    // cancelled choice that had been stored.
    Click(dlg, IDC_RADIO_XY);
    PressKey(dlg, IDC_PROPERTIES, Qt::Key_Escape);
  });
  EXPECT_EQ(outcome.result, IDCANCEL);
  // The script's own Escape closed the dialog, not the fallback in Run.
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_EQ(table_.GetCoordType(), 1);
  EXPECT_EQ(Flags(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

// The two choices are made one after the other, so each step can show that the other column's
// extremes stayed put.
TEST_F(DataDlgTest, EachColumnChoiceUpdatesOnlyItsOwnExtremes) {
  Load("metals.txt", kMetals);
  Run([&](CDataDlg& dlg) {
    ChooseComboEntry(dlg, IDC_X_COL, 3);  // Cu: 7 .. 9
    EXPECT_EQ(ControlText(dlg, IDC_X_MIN), "7.000000");
    EXPECT_EQ(ControlText(dlg, IDC_X_MAX), "9.000000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MIN), "20.000000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MAX), "80.000000");

    ChooseComboEntry(dlg, IDC_Y_COL, 2);  // Zn: 0.5 .. 2.5
    EXPECT_EQ(ControlText(dlg, IDC_Y_MIN), "0.500000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MAX), "2.500000");
    EXPECT_EQ(ControlText(dlg, IDC_X_MIN), "7.000000");
    EXPECT_EQ(ControlText(dlg, IDC_X_MAX), "9.000000");
  });
  // Only OK stores the columns.
  EXPECT_EQ(table_.GetXCol(), 0);
  EXPECT_EQ(table_.GetYCol(), 1);
}

TEST_F(DataDlgTest, OkWithoutPropertyKeepsTheDialogOpenButStoresTheCoordinates) {
  Load("metals.txt", kMetals);
  const Outcome outcome = Run([&](CDataDlg& dlg) {
    Click(dlg, IDC_RADIO_XY);
    ChooseComboEntry(dlg, IDC_X_COL, 3);
    ChooseComboEntry(dlg, IDC_Y_COL, 2);
    // Enter clicks the default button, OK (control 3).
    PressKey(dlg, IDC_Y_COL, Qt::Key_Return);
    // Exactly one box must exist before its fields are read; otherwise the script stops here.
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "Please at least choose one property.");
    EXPECT_EQ(responder_.boxes[0].type, MB_OK);
    EXPECT_EQ(responder_.boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(responder_.boxes[0].owner, &dlg);
  });
  // Still open after the message; Escape then cancelled it.
  EXPECT_TRUE(outcome.leftOpen);
  EXPECT_EQ(outcome.result, IDCANCEL);
  // The refused OK stored the type and both columns, and the later Escape did not take them back.
  EXPECT_EQ(table_.GetCoordType(), 0);
  EXPECT_EQ(table_.GetXCol(), 3);
  EXPECT_EQ(table_.GetYCol(), 2);
  // Still -1 and not 0: the refusal comes before the flags are cleared.
  EXPECT_EQ(Flags(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

// Covers a full round trip: choose, confirm, reopen, deselect and confirm again.
TEST_F(DataDlgTest, OkStoresTheChosenPropertiesAndTheDialogReopensWithThem) {
  Load("metals.txt", kMetals);
  Outcome outcome = Run([&](CDataDlg& dlg) {
    Click(dlg, IDC_RADIO_XY);
    // A click toggles one item and leaves the others alone, so clicks on 4, 1, 2 and 1 leave 2 and
    // 4 selected, whatever their order.
    ClickListItem(dlg, IDC_PROPERTIES, 4);
    ClickListItem(dlg, IDC_PROPERTIES, 1);
    ClickListItem(dlg, IDC_PROPERTIES, 2);
    ClickListItem(dlg, IDC_PROPERTIES, 1);  // toggled off again
    ChooseComboEntry(dlg, IDC_Y_COL, 4);
    Click(dlg, IDC_OK_BUTTON);
  });
  // IDOK comes from CDialog::OnOK, which the button's handler calls; the button's own id is a
  // different number.
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 1, 0, 1}));
  EXPECT_EQ(table_.GetCoordType(), 0);
  EXPECT_EQ(table_.GetYCol(), 4);

  outcome = Run([&](CDataDlg& dlg) {
    EXPECT_EQ(SelectedItems(dlg), (std::vector<int>{2, 4}));
    EXPECT_TRUE(IsChecked(dlg, IDC_RADIO_XY));
    EXPECT_EQ(ControlText(dlg, IDC_X_COL_LABEL), "X:");
    EXPECT_EQ(dlg.m_cmbYCol.GetCurSel(), 4);
    // Column 4 is Pb with 3, 1 and 2, so the reopened dialog took its minimum from the stored y
    // column.
    EXPECT_EQ(ControlText(dlg, IDC_Y_MIN), "1.000000");
    // Deselecting one of them and confirming clears its flag.
    ClickListItem(dlg, IDC_PROPERTIES, 4);
    Click(dlg, IDC_OK_BUTTON);
  });
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 1, 0, 0}));
}

// With no rows, the extremes read as 0 while the first value of each column reads as -1. No cell
// counts as missing, so the items carry no such suffix.
TEST_F(DataDlgTest, HeaderOnlyTableShowsNoPointsAndMinusOneAsFirstValues) {
  Load("names.txt", "Lon Lat Depth\n");
  Run([&](CDataDlg& dlg) {
    EXPECT_EQ(ControlText(dlg, IDC_POINTS), "0");
    EXPECT_EQ(ControlText(dlg, IDC_COLUMNS), "3");
    for (int id : {IDC_X_MIN, IDC_X_MAX, IDC_Y_MIN, IDC_Y_MAX}) {
      EXPECT_EQ(ControlText(dlg, id), "0.000000") << "control " << id;
    }
    EXPECT_EQ(ListItems(dlg),
              (std::vector<std::string>{"Lon(-1.000000)", "Lat(-1.000000)", "Depth(-1.000000)"}));
  });
}

// Cells that hold no number: each column's item says how many it has, the
// points stay counted, and the extremes come from the numbers (0 both for a
// column without any).
TEST_F(DataDlgTest, ItemsCountTheMissingCellsOfTheirColumn) {
  // The third row stops after two cells and the last line is blank, yet both count as points,
  // making four. Zn lacks a number in row 2, in the short row and in the blank one, hence 3
  // missing; Cu has none in any row, hence 4.
  Load("gaps.txt",
       "E N Zn Cu Pb\n"
       "NA 50 1.5 x 3\n"
       "30 20 ? - 1\n"
       "20 80\n"
       "\n");
  Run([&](CDataDlg& dlg) {
    EXPECT_EQ(ControlText(dlg, IDC_POINTS), "4");
    EXPECT_EQ(ControlText(dlg, IDC_X_MIN), "20.000000");
    EXPECT_EQ(ControlText(dlg, IDC_X_MAX), "30.000000");
    EXPECT_EQ(ListItems(dlg),
              (std::vector<std::string>{"E(no number) 2 missing", "N(50.000000) 1 missing",
                                        "Zn(1.500000) 3 missing", "Cu(no number) 4 missing",
                                        "Pb(3.000000) 2 missing"}));
    // A column without numbers can still be chosen, and replaces the old extremes 20 and 80 with
    // 0.
    ChooseComboEntry(dlg, IDC_Y_COL, 3);  // Cu holds no number at all
    EXPECT_EQ(ControlText(dlg, IDC_Y_MIN), "0.000000");
    EXPECT_EQ(ControlText(dlg, IDC_Y_MAX), "0.000000");
  });
}

// Metres taken for degrees: under the coordinate type a note says so before
// OK, the controls under it move down and the dialog grows; x,y or columns
// that can be degrees take the note away and everything back.
TEST_F(DataDlgTest, ColumnsThatCannotBeDegreesGetANoteUnderTheCoordinateType) {
  Load("survey.txt", "X Y Lon Lat\n0 0 10 50\n1481.4 1975.2 11 51\n");
  Run([&](CDataDlg& dlg) {
    QWidget* note = ControlWidget(dlg, IDC_NOT_DEGREES);
    QWidget* ok = ControlWidget(dlg, IDC_OK_BUTTON);
    QWidget* window = dlg.GetWidget();
    ASSERT_TRUE(IsChecked(dlg, IDC_RADIO_LONLAT));
    EXPECT_TRUE(note->isVisible());
    // Both default columns are out of range on that line, and the note names the x column first.
    EXPECT_EQ(ControlText(dlg, IDC_NOT_DEGREES),
              "Column X holds 1481.4 on line 3: not degrees. For metres, choose x,y.");
    // The note's lines all show.
    auto* label = qobject_cast<QLabel*>(note);
    ASSERT_NE(label, nullptr);
    // The wrapped text must need no more height than the template gives the label.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_GE(ok->y(), note->geometry().bottom());
    EXPECT_GE(ControlWidget(dlg, IDC_X_COL_LABEL)->y(), note->geometry().bottom());
    EXPECT_TRUE(window->rect().contains(ok->geometry()));
    // Height and position are copied while the note shows, because the widgets change as soon as
    // it goes.
    const int tall = window->height();
    const QRect okWithNote = ok->geometry();

    Click(dlg, IDC_RADIO_XY);
    EXPECT_FALSE(note->isVisible());
    const int shift = okWithNote.y() - ok->y();
    // The OK button moves up by exactly the note's height, and the window shrinks by the same
    // amount.
    EXPECT_EQ(shift, note->height());
    EXPECT_EQ(window->height(), tall - shift);

    Click(dlg, IDC_RADIO_LONLAT);
    EXPECT_TRUE(note->isVisible());
    // Showing the note again restores the first layout to the pixel, so repeated switching does
    // not make the controls drift.
    EXPECT_EQ(ok->geometry(), okWithNote);
    EXPECT_EQ(window->height(), tall);

    // Columns that hold degrees.
    ChooseComboEntry(dlg, IDC_X_COL, 2);
    // X is now fine but Y is not, so the note stays and only its text changes.
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(ControlText(dlg, IDC_NOT_DEGREES),
              "Column Y holds 1975.2 on line 3: not degrees. For metres, choose x,y.");
    ChooseComboEntry(dlg, IDC_Y_COL, 3);
    EXPECT_FALSE(note->isVisible());
    // The window is back at its height without the note, so the change of text in between added no
    // second shift.
    EXPECT_EQ(window->height(), tall - shift);
  });
}

// A table read from a GIS layer: the dialog shows the layer and the name of
// its coordinate system under everything else, with the notes of the load,
// and starts on the coordinate type the system implies; the user can still
// choose the other.
TEST_F(DataDlgTest, GisLayerShowsItsLayerAndSystemAndStartsOnItsType) {
  TestLayer layer;
  layer.name = "wells";
  layer.system = "EPSG:28992";
  layer.fields = {{"Zn", OFTReal}, {"Label", OFTString}};
  layer.features = {{"POINT (155000 463000)", {153.3, std::string("w1")}},
                    {"POINT (155100 463200)", {41.0, std::string("w2")}}};
  const CString path = folder_.PathOf("wells.gpkg");
  WriteGisFile(path.str(), "GPKG", {layer});
  ASSERT_EQ(table_.Load(path), 2);
  const Outcome outcome = Run([&](CDataDlg& dlg) {
    EXPECT_EQ(ControlText(dlg, IDC_FILE_TITLE), "wells");
    EXPECT_EQ(ControlText(dlg, IDC_LAYER_NAME), "wells");
    EXPECT_EQ(ControlText(dlg, IDC_CRS_NAME), "Amersfoort / RD New (EPSG:28992)");
    EXPECT_EQ(ControlText(dlg, IDC_LOAD_NOTES), "A field was left out: Label (text).");
    EXPECT_TRUE(IsChecked(dlg, IDC_RADIO_XY));
    EXPECT_EQ(ControlText(dlg, IDC_X_COL_LABEL), "X:");
    EXPECT_EQ(ListItems(dlg),
              (std::vector<std::string>{"X(155000.000000)", "Y(463000.000000)", "Zn(153.300000)"}));
    // Every row shows whole, in the window, under the property list.
    QWidget* window = dlg.GetWidget();
    const int listBottom = ControlWidget(dlg, IDC_PROPERTIES)->geometry().bottom();
    for (int id : {IDC_LAYER_LABEL, IDC_LAYER_NAME, IDC_CRS_LABEL, IDC_CRS_NAME, IDC_LOAD_NOTES}) {
      QWidget* control = ControlWidget(dlg, id);
      ASSERT_NE(control, nullptr) << id;
      EXPECT_TRUE(control->isVisible()) << id;
      EXPECT_TRUE(window->rect().contains(control->geometry())) << id;
      EXPECT_GT(control->y(), listBottom) << id;
    }
    auto* notes = qobject_cast<QLabel*>(ControlWidget(dlg, IDC_LOAD_NOTES));
    ASSERT_NE(notes, nullptr);
    EXPECT_LE(notes->heightForWidth(notes->width()), notes->height());

    // Longitude/latitude is still there to choose: the metres then get the
    // note, and the rows under it make room.
    Click(dlg, IDC_RADIO_LONLAT);
    QWidget* note = ControlWidget(dlg, IDC_NOT_DEGREES);
    EXPECT_TRUE(note->isVisible());
    EXPECT_GE(ControlWidget(dlg, IDC_LAYER_NAME)->y(), ControlWidget(dlg, IDC_OK_BUTTON)->y());
    EXPECT_TRUE(window->rect().contains(ControlWidget(dlg, IDC_LOAD_NOTES)->geometry()));
    Click(dlg, IDC_RADIO_XY);
    ClickListItem(dlg, IDC_PROPERTIES, 2);
    Click(dlg, IDC_OK_BUTTON);
  });
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_EQ(table_.GetCoordType(), CDataFile::kPlanar);
}

// A text file keeps the dialog as it was; one whose lines hold ';' gets its
// note, in as many lines as it needs.
TEST_F(DataDlgTest, TextFilesShowNotesOnlyWhenTheLoadHasSome) {
  Load("metals.txt", kMetals);
  int plainHeight = 0;
  Run([&](CDataDlg& dlg) {
    for (int id : {IDC_LAYER_NAME, IDC_CRS_NAME, IDC_LOAD_NOTES}) {
      EXPECT_EQ(dlg.GetDlgItem(id), nullptr) << id;
    }
    plainHeight = dlg.GetWidget()->height();
  });
  table_.Reset();
  Load("semicolons.txt", "444,1;548,3;153,3;41,0;6,52\n221,1;652,5;95,9;44,0;6,20\n");
  Run([&](CDataDlg& dlg) {
    EXPECT_EQ(dlg.GetDlgItem(IDC_CRS_NAME), nullptr);
    EXPECT_EQ(ControlText(dlg, IDC_LOAD_NOTES).rfind("Line 1 holds ';', which does not ", 0), 0u);
    auto* notes = qobject_cast<QLabel*>(ControlWidget(dlg, IDC_LOAD_NOTES));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_LE(notes->heightForWidth(notes->width()), notes->height());
    EXPECT_GT(dlg.GetWidget()->height(), plainHeight);
    EXPECT_TRUE(dlg.GetWidget()->rect().contains(notes->geometry()));
  });
}

}  // namespace
