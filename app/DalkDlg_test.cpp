#include "app/DalkDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/run/MemoryMessages.h"
#include "analysis/testing/LargeAllocationsFail.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/TestTables.h"
#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/DataDlg.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/ControlState.h"
#include "platform/ui/testing/DesktopCloseRequest.h"
#include "platform/ui/testing/RealMessageBoxes.h"
#include "platform/ui/testing/ScopedHomeFolder.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/DirectionsDlg.h"
#include "plot/DirectionsDlgTemplate.h"
#include "plot/DrawDlg.h"
#include "plot/DrawingTestSupport.h"
#include "plot/KrigingDlg.h"
#include "plot/KrigingDlgTemplate.h"
#include "plot/ModelDlgTemplate.h"

namespace {

// A planar extent of 1481.4 x 1975.2 m: half-diagonal 1234.5 m.
constexpr char kHalfDiagonal1234_5[] =
    "X Y P\n"
    "0 0 1\n"
    "1481.4 1975.2 2\n";

constexpr int kActionButtons[] = {IDC_GO, IDC_VIEW_FILE, IDC_PLOT, IDC_DATA_SETTINGS};
constexpr int kParameterFields[] = {IDC_SEMI_INTERVAL, IDC_BAND_WIDTH, IDC_MAX_DISTANCE, IDC_STEPS};

// What the four parameter fields show: interval, band width, maximum
// distance, steps.
std::vector<std::string> ParameterTexts(const CDalkDlg& dlg) {
  std::vector<std::string> texts;
  for (int id : kParameterFields) texts.push_back(ControlText(dlg, id));
  return texts;
}

// The place of a parameter field in ParameterTexts.
size_t FieldIndex(int id) {
  for (size_t i = 0; i < std::size(kParameterFields); ++i) {
    if (kParameterFields[i] == id) return i;
  }
  return 0;
}

std::vector<bool> ActionsEnabled(const CDalkDlg& dlg) {
  std::vector<bool> enabled;
  for (int id : kActionButtons) enabled.push_back(IsEnabled(dlg, id));
  return enabled;
}

// Answers a data settings dialog: planar coordinates, property column
// `property` chosen, OK.
void ChoosePlanarWithProperty(CDataDlg& dlg, int property) {
  Click(dlg, IDC_RADIO_XY);
  ClickListItem(dlg, IDC_PROPERTIES, property);
  Click(dlg, IDC_OK_BUTTON);
}

// An entry a field refuses: what is typed into which field, the warning,
// and what the field shows afterwards.
struct RefusedEntry {
  int field;
  const char* typed;
  const char* message;
  const char* textAfter;
};

// How far a picture stands out from its background (the colour of its top
// left pixel): the mean difference of its pixels, 0 to 255.
double Ink(const QImage& picture) {
  const QRgb background = picture.pixel(0, 0);
  double sum = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
             std::abs(qBlue(p) - qBlue(background));
    }
  }
  return sum / (3.0 * picture.width() * picture.height());
}

bool AllGrey(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return false;
    }
  }
  return true;
}

class DalkDlgTest : public ::testing::Test {
 protected:
  using Outcome = ModalOutcome;

  // Runs the main window modally; `script` works it while it shows. A
  // window the script left open is then closed with Exit. Data settings
  // dialogs, about boxes and progress dialogs that open meanwhile go to
  // onDataSettings, onAbout and onProgress.
  Outcome Run(const std::function<void(CDalkDlg&)>& script) {
    CDalkDlg dlg;
    return RunModal(
        dlg, script, [](CDalkDlg& main) { Click(main, IDC_EXIT); },
        [this](CDialog& dialog) {
          if (auto* data = dynamic_cast<CDataDlg*>(&dialog)) {
            dataDialogs_++;
            onDataSettings(*data);
            IfStillOpen(dialog, [&dialog] { dialog.EndDialog(IDCANCEL); });
          } else if (dynamic_cast<CAboutDlg*>(&dialog) != nullptr) {
            onAbout(dialog);
            IfStillOpen(dialog, [&dialog] {
              ADD_FAILURE() << "the about box stayed open";
              dialog.EndDialog(IDCANCEL);
            });
          } else if (auto* progress = dynamic_cast<CProgressDlg*>(&dialog)) {
            progressDialogs_++;
            onProgress(*progress);
          } else {
            ADD_FAILURE() << "unexpected modal dialog";
            dialog.EndDialog(IDCANCEL);
          }
        });
  }

  // Clicks browse and answers the file dialog with `path`; a data settings
  // dialog that opens is answered by onDataSettings.
  void Browse(CDalkDlg& dlg, const CString& path) {
    responder_.AnswerFile(path);
    ClickAndReturn(dlg, IDC_BROWSE);
  }

  // Types `text` into a field and leaves it with Enter.
  static void Enter(CDalkDlg& dlg, int id, const std::string& text) {
    TypeInto(dlg, id, text);
    PressKey(dlg, id, Qt::Key_Return);
  }

  // Loads the three points, V chosen, and sets interval 10 and maximum
  // distance 40 through the fields.
  void LoadWorkedExample(CDalkDlg& dlg, const CString& path) {
    onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
    Browse(dlg, path);
    Enter(dlg, IDC_SEMI_INTERVAL, "10");
    Enter(dlg, IDC_MAX_DISTANCE, "40");
    ASSERT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"10", "10", "40", "4"}));
  }

  std::function<void(CDataDlg&)> onDataSettings = [](CDataDlg& dlg) { dlg.EndDialog(IDCANCEL); };
  std::function<void(CDialog&)> onAbout = [](CDialog& dlg) { dlg.EndDialog(IDOK); };
  // Short runs show no progress dialog; a long one runs to its end.
  std::function<void(CProgressDlg&)> onProgress = [](CProgressDlg&) {};
  int dataDialogs_ = 0;
  int progressDialogs_ = 0;
  TempFolder folder_;
  TestResponder responder_;
};

TEST_F(DalkDlgTest, StartsWithOnlyBrowseAndExitAndZeroParameters) {
  Run([&](CDalkDlg& dlg) {
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "DM_Dalk");
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), "");
    EXPECT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(ActionsEnabled(dlg), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(IsEnabled(dlg, IDC_BROWSE));
    EXPECT_TRUE(IsEnabled(dlg, IDC_EXIT));
    EXPECT_EQ(FocusId(), IDC_BROWSE);

    // The window and its tool buttons carry their pictures.
    EXPECT_NE(dlg.GetIcon(TRUE), nullptr);
    EXPECT_EQ(dlg.GetIcon(FALSE), dlg.GetIcon(TRUE));
    EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.GetIcon(TRUE));
    for (CButton* button :
         {&dlg.m_btnBrowse, &dlg.m_btnViewFile, &dlg.m_btnPlot, &dlg.m_btnDataSettings}) {
      ASSERT_NE(button->GetIcon(), nullptr) << "button " << button->GetDlgCtrlID();
      EXPECT_EQ(button->GetIcon()->size, QSize(16, 16));
    }

    // The system menu ends with a separator, the directions and map and
    // the kriging map entries (grey until a point file with a chosen
    // property is loaded) and the about entry.
    const std::vector<MenuItem>& items = dlg.GetSystemMenu(FALSE)->GetItems();
    ASSERT_GE(items.size(), 4u);
    EXPECT_TRUE(items[items.size() - 4].separator);
    EXPECT_EQ(items[items.size() - 3].text, "&Directions and Map...");
    EXPECT_EQ(items[items.size() - 3].id, IDM_DIRECTIONS);
    EXPECT_FALSE(items[items.size() - 3].enabled);
    EXPECT_EQ(items[items.size() - 2].text, "&Kriging Map...");
    EXPECT_EQ(items[items.size() - 2].id, IDM_KRIGING);
    EXPECT_FALSE(items[items.size() - 2].enabled);
    EXPECT_EQ(items.back().text, "&About Dalk...");
    EXPECT_EQ(items.back().id, IDM_ABOUTBOX);
  });
}

// The four tool buttons show only pictures: a tip tells what each does, also
// while it is disabled; the focus shows as a frame; a disabled button's
// picture is grey and faint.
TEST_F(DalkDlgTest, ToolButtonsTellWhatTheyDoAndShowTheirState) {
  const struct {
    int id;
    const char* tip;
  } buttons[] = {{IDC_BROWSE, "Open a point file"},
                 {IDC_DATA_SETTINGS, "Data settings"},
                 {IDC_VIEW_FILE, "Show the point file and the result"},
                 {IDC_PLOT, "Plot the result"}};
  Run([&](CDalkDlg& dlg) {
    // At the start all but browse are disabled.
    for (const auto& button : buttons) {
      QTest::mouseMove(ControlWidget(dlg, button.id));
      EXPECT_TRUE(QTest::qWaitFor([&] {
        return QToolTip::isVisible() && QToolTip::text() == button.tip;
      })) << button.tip;
    }
    QToolTip::hideText();

    // The focus frame: browse has the focus at the start.
    QWidget* browse = ControlWidget(dlg, IDC_BROWSE);
    const QRgb highlight = browse->palette().color(QPalette::Highlight).rgb();
    ASSERT_EQ(FocusId(), IDC_BROWSE);
    const QImage focused = browse->grab().toImage();
    PressKey(dlg, IDC_BROWSE, Qt::Key_Tab);
    const QImage unfocused = browse->grab().toImage();
    for (int x = 0; x < focused.width(); ++x) {
      EXPECT_EQ(focused.pixel(x, 0), highlight) << x;
      EXPECT_NE(unfocused.pixel(x, 0), highlight) << x;
    }

    // Enabled and disabled pictures, without the focus.
    for (const auto& button : buttons) {
      CWnd* control = dlg.GetDlgItem(button.id);
      control->EnableWindow(TRUE);
      const QImage enabled = control->GetWidget()->grab().toImage();
      control->EnableWindow(FALSE);
      const QImage disabled = control->GetWidget()->grab().toImage();
      EXPECT_TRUE(AllGrey(disabled)) << button.tip;
      EXPECT_LT(Ink(disabled), 0.4 * Ink(enabled)) << button.tip;
    }
  });
}

TEST_F(DalkDlgTest, BrowseRunsTheDataSettingsBeforeTheFieldShowsThePath) {
  const CString first = folder_.Write("first.txt", kHalfDiagonal1234_5);
  const CString second = folder_.Write("second.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    std::string fieldDuringSettings;
    onDataSettings = [&](CDataDlg& data) {
      EXPECT_EQ(data.GetParent(), &dlg);
      EXPECT_EQ(data.m_pDataFile, &dlg.GetData());
      fieldDuringSettings = ControlText(dlg, IDC_INPUT_FILE);
      ChoosePlanarWithProperty(data, 2);
    };
    Browse(dlg, first);
    ASSERT_EQ(dataDialogs_, 1);
    EXPECT_EQ(fieldDuringSettings, "");
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), first.str());
    EXPECT_EQ(dlg.m_strOutputFile, folder_.PathOf("first.svg"));
    EXPECT_EQ(ActionsEnabled(dlg), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(dlg.GetData().GetSelect(2), 1);

    // The file dialog: open mode, no default extension or name, flags 6.
    ASSERT_EQ(responder_.fileDialogs.size(), 1u);
    const FileDialogRequest& request = responder_.fileDialogs[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExt, "");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.flags, 6u);
    EXPECT_EQ(request.filter,
              "DataFile(*.txt)|*.txt|"
              "GIS point layers (*.gpkg *.shp *.geojson *.fgb *.gml *.kml)|"
              "*.gpkg;*.shp;*.geojson;*.fgb;*.gml;*.kml|All files (*)|*||");

    Browse(dlg, second);
    EXPECT_EQ(fieldDuringSettings, first.str());
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), second.str());

    // A cancelled file dialog changes nothing.
    const std::vector<std::string> before = ParameterTexts(dlg);
    responder_.CancelFile();
    Click(dlg, IDC_BROWSE);
    EXPECT_EQ(dataDialogs_, 2);
    EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), second.str());
    EXPECT_EQ(ParameterTexts(dlg), before);
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

// Started from a desktop menu, the program's working folder may be any: the
// first browse opens in the home folder, the next where the last file was.
TEST_F(DalkDlgTest, FirstBrowseOpensInTheHomeFolder) {
  ScopedHomeFolder home;
  const CString wells = folder_.Write("wells.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, wells);
    responder_.CancelFile();
    Click(dlg, IDC_BROWSE);
  });
  ASSERT_EQ(responder_.fileDialogs.size(), 2u);
  EXPECT_EQ(responder_.fileDialogs[0].folder, home.Path());
  EXPECT_EQ(responder_.fileDialogs[1].folder,
            CString(std::filesystem::path(wells.str()).parent_path().string()));
}

TEST_F(DalkDlgTest, DefaultParametersFollowTheHalfDiagonal) {
  struct Case {
    const char* name;
    const char* points;
    std::vector<std::string> fields;  // interval, band width, maximum distance, steps
  };
  const Case cases[] = {
      {"h1234_5.txt", kHalfDiagonal1234_5, {"124", "124", "1240", "10"}},
      {"h1000.txt", "X Y P\n0 0 1\n1200 1600 2\n", {"100", "100", "1000", "10"}},
      {"single.txt", "X Y P\n5 5 1\n", {"0", "0", "0", "10"}},
  };
  onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
  Run([&](CDalkDlg& dlg) {
    for (const Case& c : cases) {
      Browse(dlg, folder_.Write(c.name, c.points));
      EXPECT_EQ(ParameterTexts(dlg), c.fields) << c.name;
    }
  });
}

TEST_F(DalkDlgTest, LeavingAFieldWithEnterMovesOnAndAppliesItsRule) {
  struct Case {
    int field;
    const char* typed;
    std::vector<std::string> fields;  // interval, band width, maximum distance, steps
    int focusAfter;
  };
  // Each case starts from the defaults 124, 124, 1240, 10.
  const Case cases[] = {
      {IDC_SEMI_INTERVAL, "50", {"50", "50", "500", "10"}, IDC_BAND_WIDTH},
      {IDC_BAND_WIDTH, "77", {"124", "77", "1240", "10"}, IDC_MAX_DISTANCE},
      {IDC_MAX_DISTANCE, "1000", {"124", "124", "1116", "9"}, IDC_GO},
      {IDC_MAX_DISTANCE, "1234", {"124", "124", "1240", "10"}, IDC_GO},
      {IDC_STEPS, "5", {"124", "124", "620", "5"}, IDC_BROWSE},
      {IDC_STEPS, "0", {"124", "124", "1240", "0"}, IDC_BROWSE},
  };
  onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, folder_.Write("points.txt", kHalfDiagonal1234_5));
    onDataSettings = [](CDataDlg& data) { Click(data, IDC_OK_BUTTON); };
    for (const Case& c : cases) {
      ClickAndReturn(dlg, IDC_DATA_SETTINGS);  // back to the defaults
      ASSERT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"124", "124", "1240", "10"}));
      Enter(dlg, c.field, c.typed);
      EXPECT_EQ(ParameterTexts(dlg), c.fields) << "field " << c.field << " typed " << c.typed;
      EXPECT_EQ(FocusId(), c.focusAfter) << "field " << c.field;
    }
    // The members hold what the fields show.
    EXPECT_EQ(dlg.m_nSteps, 0);
    EXPECT_EQ(dlg.m_fMaxDistance, 1240.0f);

    // With steps at 0 a typed maximum distance is kept as typed; leaving
    // the interval then sets it to 0.
    Enter(dlg, IDC_MAX_DISTANCE, "1000");
    EXPECT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"124", "124", "1000", "0"}));
    Enter(dlg, IDC_SEMI_INTERVAL, "30");
    EXPECT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"30", "30", "0", "0"}));
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

// The lag fields take digits only; a typed '.' (or any other character) is
// not taken, and a balloon at the field says why. It goes with the next key.
TEST_F(DalkDlgTest, ATypedNonDigitShowsABalloonAtTheField) {
  Run([&](CDalkDlg& dlg) {
    for (int id : kParameterFields) {
      SCOPED_TRACE(id);
      auto* edit = qobject_cast<QLineEdit*>(ControlWidget(dlg, id));
      ASSERT_NE(edit, nullptr);
      TypeInto(dlg, id, "12");
      EXPECT_FALSE(QToolTip::isVisible());
      QTest::keyClick(edit, '.');
      EXPECT_EQ(edit->text(), "12");
      ASSERT_TRUE(QToolTip::isVisible());
      const QString tip = QToolTip::text();
      EXPECT_TRUE(tip.contains("Unacceptable Character")) << tip.toStdString();
      EXPECT_TRUE(tip.contains("You can only type a number here.")) << tip.toStdString();
      // At the field: just under it.
      QWidget* balloon = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("QTipLabel")) balloon = widget;
      }
      ASSERT_NE(balloon, nullptr);
      const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
      EXPECT_LE(std::abs(balloon->y() - field.bottom()), 30)
          << balloon->y() << " " << field.bottom();
      EXPECT_TRUE(balloon->x() >= field.left() - 30 && balloon->x() <= field.right());
      // The next key takes it away at once (within the toolkit's fade of
      // a fraction of a second, long before the balloon's own time is up).
      QTest::keyClick(edit, '5');
      EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
      EXPECT_EQ(edit->text(), "125");
    }
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

TEST_F(DalkDlgTest, ShiftEnterMovesBackAndEnterNeverClicksAButton) {
  onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
  const Outcome outcome = Run([&](CDalkDlg& dlg) {
    Browse(dlg, folder_.Write("points.txt", kHalfDiagonal1234_5));
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_BAND_WIDTH));
    PressKey(dlg, IDC_BAND_WIDTH, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(FocusId(), IDC_SEMI_INTERVAL);

    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_GO));
    PressKey(dlg, IDC_GO, Qt::Key_Return);
    EXPECT_EQ(FocusId(), IDC_EXIT);
    PressKey(dlg, IDC_EXIT, Qt::Key_Return);
    EXPECT_EQ(FocusId(), IDC_VIEW_FILE);
    EXPECT_TRUE(responder_.boxes.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dlg.m_strOutputFile.str())));
  });
  EXPECT_TRUE(outcome.leftOpen);
}

TEST_F(DalkDlgTest, RefusedEntryWarnsAndReturnsToTheField) {
  const RefusedEntry cases[] = {
      {IDC_BAND_WIDTH, "", "Please enter a number.", ""},
      {IDC_BAND_WIDTH, "20000000000000", "Please enter a number between 0 and 1e+13.",
       "20000000000000"},
      {IDC_STEPS, "", "Please enter an integer.", ""},
  };
  onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, folder_.Write("points.txt", kHalfDiagonal1234_5));
    for (const RefusedEntry& c : cases) {
      responder_.boxes.clear();
      Enter(dlg, c.field, c.typed);
      ASSERT_EQ(responder_.boxes.size(), 1u) << c.message;
      EXPECT_EQ(responder_.boxes[0].text, c.message);
      EXPECT_EQ(responder_.boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(responder_.boxes[0].caption, AfxGetAppName());
      EXPECT_EQ(FocusId(), c.field) << c.message;
      EXPECT_EQ(ControlText(dlg, c.field), c.textAfter) << c.message;
      // Correct the field before the next case.
      Enter(dlg, c.field, c.field == IDC_STEPS ? "10" : "124");
    }
    // A value that rounds to the upper bound is accepted.
    responder_.boxes.clear();
    Enter(dlg, IDC_BAND_WIDTH, "10000000000000");
    EXPECT_TRUE(responder_.boxes.empty());
    EXPECT_EQ(dlg.m_fBandWidth, 9999999827968.0f);
  });
}

// The real warning box, closed with a key press, takes the focus while it
// shows; however the field was left, the focus then goes back to the refused
// field with its whole text selected, the rule of the field stops there (no
// other field changes, no second warning), and a click on Go! that left it
// runs nothing. Corrected, the field applies its rule with one leave.
TEST_F(DalkDlgTest, RefusedFieldGetsTheFocusBackAfterTheRealBox) {
  enum class Leave { kTab, kEnter, kClickField, kClickGo };
  const RefusedEntry cases[] = {
      {IDC_SEMI_INTERVAL, "", "Please enter a number.", ""},
      {IDC_SEMI_INTERVAL, "99999999999999999999", "Please enter a number between 0 and 1e+19.",
       "99999999999999999999"},
      {IDC_BAND_WIDTH, "20000000000000", "Please enter a number between 0 and 1e+13.",
       "20000000000000"},
      {IDC_MAX_DISTANCE, "200000000000000", "Please enter a number between 0 and 1e+14.",
       "200000000000000"},
  };
  const struct {
    Leave leave;
    const char* name;
    Qt::Key closingKey;
  } ways[] = {
      {Leave::kTab, "Tab", Qt::Key_Return},
      {Leave::kEnter, "Enter", Qt::Key_Escape},
      {Leave::kClickField, "a click on another field", Qt::Key_Space},
      {Leave::kClickGo, "a click on Go!", Qt::Key_Return},
  };
  const CString input = folder_.Write("wells.txt", kHalfDiagonal1234_5);
  onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
  Run([&](CDalkDlg& dlg) {
    Browse(dlg, input);
    onDataSettings = [](CDataDlg& data) { Click(data, IDC_OK_BUTTON); };
    for (const RefusedEntry& c : cases) {
      for (const auto& way : ways) {
        const std::string name = std::string(c.message) + " left by " + way.name;
        ClickAndReturn(dlg, IDC_DATA_SETTINGS);  // back to the defaults
        ASSERT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"124", "124", "1240", "10"}));
        TypeInto(dlg, c.field, c.typed);
        std::vector<std::string> shown;
        {
          RealMessageBoxes boxes(way.closingKey);
          switch (way.leave) {
            case Leave::kTab:
              PressKey(dlg, c.field, Qt::Key_Tab);
              break;
            case Leave::kEnter:
              PressKey(dlg, c.field, Qt::Key_Return);
              break;
            case Leave::kClickField:
              Click(dlg, IDC_STEPS);
              break;
            case Leave::kClickGo:
              Click(dlg, IDC_GO);
              break;
          }
          // The desktop makes the window active again once the box has gone
          // (the offscreen platform leaves no window active).
          QTest::qWait(20);
          if (!dlg.GetWidget()->isActiveWindow()) QApplication::setActiveWindow(dlg.GetWidget());
          QTest::qWait(20);
          shown = boxes.texts;
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.message}) << name;
        EXPECT_EQ(FocusId(), c.field) << name;
        auto* edit = qobject_cast<QLineEdit*>(ControlWidget(dlg, c.field));
        EXPECT_EQ(edit->text().toStdString(), c.textAfter) << name;
        EXPECT_EQ(edit->selectedText().toStdString(), c.textAfter) << name;
        std::vector<std::string> expected{"124", "124", "1240", "10"};
        expected[FieldIndex(c.field)] = c.textAfter;
        EXPECT_EQ(ParameterTexts(dlg), expected) << name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(dlg.m_strOutputFile.str()))) << name;
        // Corrected, the field lets the focus go again and its rule applies.
        {
          RealMessageBoxes boxes(Qt::Key_Return);
          Enter(dlg, c.field, "50");
          EXPECT_TRUE(boxes.texts.empty()) << name;
        }
        EXPECT_NE(FocusId(), c.field) << name;
        expected = {"124", "124", "1240", "10"};
        if (c.field == IDC_SEMI_INTERVAL) expected = {"50", "50", "500", "10"};
        if (c.field == IDC_BAND_WIDTH) expected = {"124", "50", "1240", "10"};
        if (c.field == IDC_MAX_DISTANCE) expected = {"124", "124", "124", "1"};
        EXPECT_EQ(ParameterTexts(dlg), expected) << name;
      }
    }
    EXPECT_TRUE(responder_.boxes.empty());
  });
}

TEST_F(DalkDlgTest, GoWritesTheResultAndThenEnablesThePlot) {
  const CString input = folder_.Write("wells.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    bool plotEnabledDuringBox = true;
    responder_.onMessageBox = [&](const MessageBoxRequest&) {
      plotEnabledDuringBox = IsEnabled(dlg, IDC_PLOT);
      return IDOK;
    };
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    const MessageBoxRequest& box = responder_.boxes[0];
    EXPECT_EQ(box.text, "Output:" + folder_.PathOf("wells.svg"));
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.caption, AfxGetAppName());
    EXPECT_EQ(box.owner, &dlg);
    EXPECT_FALSE(plotEnabledDuringBox);
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));
    EXPECT_EQ(ReadFile(folder_.PathOf("wells.svg")), kWorkedExampleResult);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  });
}

// The entry of the main window's system menu with command `id`.
MenuItem SystemMenuEntry(CDalkDlg& dlg, UINT id) {
  for (const MenuItem& item : dlg.GetSystemMenu(FALSE)->GetItems()) {
    if (item.id == id) return item;
  }
  return MenuItem();
}

// "Directions and Map..." waits for a point file with a chosen property,
// then opens its window over the window's points and lag parameters.
TEST_F(DalkDlgTest, DirectionsAndMapOpensOnceAPropertyIsChosen) {
  const CString input = folder_.Write("wells.txt", kWorkedExample);
  const auto entry = [](CDalkDlg& dlg) { return SystemMenuEntry(dlg, IDM_DIRECTIONS); };
  Run([&](CDalkDlg& dlg) {
    EXPECT_FALSE(entry(dlg).enabled);
    LoadWorkedExample(dlg, input);
    EXPECT_TRUE(entry(dlg).enabled);
    responder_.ChooseMenu(IDM_DIRECTIONS);
    QTest::keyClick(ControlWidget(dlg, IDC_BROWSE), Qt::Key_Space, Qt::AltModifier);
    CDirectionsDlg* window = TopLevelWindowOf<CDirectionsDlg>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetWidget()->isVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "Directions and Map");
    // Three points: the map and the directions, but no estimate.
    EXPECT_EQ(window->GetView().directional.size(), 4u);
    EXPECT_EQ(window->EstimateText().str().rfind("V: ", 0), 0u) << window->EstimateText().str();
    EXPECT_TRUE(responder_.boxes.empty());
    window->DestroyWindow();
  });
}

// A blank line and a field that is no number: the real message box shows,
// after the path and a blank line, what was left out, as plain text; the
// result is the worked example's.
TEST_F(DalkDlgTest, GoTellsWhatMissingCellsLeftOutInTheRealBox) {
  const CString input = folder_.Write("wells.txt", std::string(kWorkedExample) + "20 0 <NA>\n\n");
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      format = box->textFormat();
      box->button(QMessageBox::Ok)->click();
    });
    UiResponder* responder = SetUiResponder(nullptr);  // the real box
    Click(dlg, IDC_GO);
    SetUiResponder(responder);
    EXPECT_EQ(text.toStdString(),
              "Output:" + folder_.PathOf("wells.svg").str() +
                  "\n\nCells that hold no number were left out: 1 point with a missing "
                  "coordinate and 1 value of V. The first is on line 5, column V: \"<NA>\".");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));
  });
  // The pairs of the fourth point count in the density alone; V's own pairs
  // follow in N_V.
  const std::string result = ReadFile(folder_.PathOf("wells.svg"));
  EXPECT_NE(result.find("    10\t3\t2.00000000\t0.25000000\t0.21428571\t1\t\n"), std::string::npos)
      << result;
}

TEST_F(DalkDlgTest, GoUsesAFieldEditedJustBeforeTheClick) {
  const CString input = folder_.Write("wells.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    Enter(dlg, IDC_MAX_DISTANCE, "100");
    // Typed but not left: the click takes the focus and the rule runs first.
    TypeInto(dlg, IDC_MAX_DISTANCE, "40");
    Click(dlg, IDC_GO);
    EXPECT_EQ(ControlText(dlg, IDC_STEPS), "4");
    EXPECT_EQ(ReadFile(folder_.PathOf("wells.svg")), kWorkedExampleResult);
  });
}

TEST_F(DalkDlgTest, GoWithoutChosenPropertyLeavesTheEarlierResult) {
  const CString input = folder_.Write("wells.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    Click(dlg, IDC_GO);
    ASSERT_EQ(ReadFile(folder_.PathOf("wells.svg")), kWorkedExampleResult);

    // Loading again and cancelling the data settings leaves nothing chosen.
    onDataSettings = [](CDataDlg& data) { data.EndDialog(IDCANCEL); };
    Browse(dlg, input);
    responder_.boxes.clear();
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "No property chosen currently!");
    EXPECT_EQ(ReadFile(folder_.PathOf("wells.svg")), kWorkedExampleResult);
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));
  });
}

TEST_F(DalkDlgTest, GoThatCannotWriteLeavesThePlotButtonAlone) {
  // The result path is taken by a folder.
  QDir().mkpath(QString::fromStdString(folder_.PathOf("points.svg").str()));
  const CString input = folder_.Write("points.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text,
              "Can Not Generate Output File\n" + folder_.PathOf("points.svg") + " is a folder.");
    EXPECT_FALSE(IsEnabled(dlg, IDC_PLOT));
  });
}

// A ".txt" in a folder's name stays: the result goes beside the point file.
TEST_F(DalkDlgTest, GoWritesBesideAPointFileInAFolderNamedTxt) {
  QDir().mkpath(QString::fromStdString(folder_.PathOf("old.txt.files").str()));
  const CString input = folder_.Write("old.txt.files/pts.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "Output:" + folder_.PathOf("old.txt.files/pts.svg"));
    EXPECT_EQ(ReadFile(folder_.PathOf("old.txt.files/pts.svg")), kWorkedExampleResult);
  });
}

// Runs that could only give zeros, or metres taken for degrees, are refused
// before any file is touched, whatever the fields hold.
TEST_F(DalkDlgTest, GoRefusesTooFewPointsAndCoordinatesThatAreNoDegrees) {
  const struct {
    const char* what;
    const char* content;
    bool planar;
    const char* message;
  } cases[] = {
      {"a header alone", "X Y P\n", true,
       "The point file has no two points with both coordinates, so no pair can be formed."},
      {"one point with both coordinates", "X Y P\n1 NA 3\n\n5 6 7\n", true,
       "The point file has no two points with both coordinates, so no pair can be formed."},
      {"metres as longitude/latitude", kHalfDiagonal1234_5, false,
       "Column X holds 1481.4 on line 3, which is not a longitude (\u2212180 to 360). If the "
       "coordinates are x,y in metres, choose them in the data settings."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CString input = folder_.Write("points.txt", c.content);
    responder_.boxes.clear();
    Run([&](CDalkDlg& dlg) {
      onDataSettings = [&c](CDataDlg& data) {
        Click(data, c.planar ? IDC_RADIO_XY : IDC_RADIO_LONLAT);
        ClickListItem(data, IDC_PROPERTIES, 2);
        Click(data, IDC_OK_BUTTON);
      };
      Browse(dlg, input);
      Click(dlg, IDC_GO);
      Enter(dlg, IDC_SEMI_INTERVAL, "10");
      Click(dlg, IDC_GO);
      ASSERT_EQ(responder_.boxes.size(), 2u);
      EXPECT_EQ(responder_.boxes[0].text, c.message);
      EXPECT_EQ(responder_.boxes[1].text, c.message);
      EXPECT_FALSE(IsEnabled(dlg, IDC_PLOT));
      EXPECT_FALSE(QFile::exists(QString::fromStdString(dlg.m_strOutputFile.str())));
    });
  }
}

// A band width of 0 between the lags: the file is written as the rules
// say, and the box says why every class is empty.
TEST_F(DalkDlgTest, GoSaysWhenNoPairFellIntoALagClass) {
  const CString input = folder_.Write("wells.txt", kWorkedExample);
  Run([&](CDalkDlg& dlg) {
    LoadWorkedExample(dlg, input);
    Enter(dlg, IDC_SEMI_INTERVAL, "7");
    Enter(dlg, IDC_BAND_WIDTH, "0");
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text,
              "Output:" + folder_.PathOf("wells.svg") +
                  "\n\nNo pair of points fell into a lag class: the band width is 0, so no "
                  "class can take a pair.");
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));
  });
}

TEST_F(DalkDlgTest, FailedLoadClearsThePathAndDisablesTheActions) {
  const CString good = folder_.Write("wells.txt", kWorkedExample);
  const struct {
    CString path;
    const char* text;
  } bad[] = {
      {folder_.Write("two_columns.txt", "1 2\n3 4\n"),
       "File Not Exist or Format Error!\nThe first line has 2 fields, where 3 to 29 are needed."},
      {folder_.PathOf("missing.txt"),
       "File Not Exist or Format Error!\nThe file cannot be opened: No such file or directory."},
  };
  Run([&](CDalkDlg& dlg) {
    for (const auto& [path, text] : bad) {
      LoadWorkedExample(dlg, good);
      Click(dlg, IDC_GO);
      ASSERT_TRUE(IsEnabled(dlg, IDC_PLOT));
      responder_.boxes.clear();

      Browse(dlg, path);
      ASSERT_EQ(responder_.boxes.size(), 1u) << path.str();
      const MessageBoxRequest& box = responder_.boxes[0];
      EXPECT_EQ(box.text, text);
      EXPECT_EQ(box.type, MB_OK);
      EXPECT_EQ(box.caption, AfxGetAppName());
      EXPECT_EQ(box.owner, &dlg);
      EXPECT_EQ(ControlText(dlg, IDC_INPUT_FILE), "");
      EXPECT_EQ(dlg.m_strInputFile, "");
      EXPECT_EQ(dlg.m_strOutputFile, folder_.PathOf("wells.svg"));
      EXPECT_EQ(ActionsEnabled(dlg), (std::vector<bool>{false, false, false, false}));
      EXPECT_EQ(ParameterTexts(dlg), (std::vector<std::string>{"10", "10", "40", "4"}));
    }
    EXPECT_EQ(dataDialogs_, 2);
  });
}

TEST_F(DalkDlgTest, EscapeIsIgnoredAndExitOrTheCloseBoxEndTheWindow) {
  Outcome outcome = Run([&](CDalkDlg& dlg) {
    PressKey(dlg, IDC_BROWSE, Qt::Key_Escape);
    TypeInto(dlg, IDC_SEMI_INTERVAL, "5");
    PressKey(dlg, IDC_SEMI_INTERVAL, Qt::Key_Escape);
    EXPECT_EQ(ControlText(dlg, IDC_SEMI_INTERVAL), "5");
  });
  EXPECT_TRUE(outcome.leftOpen);  // Escape did not end it

  outcome = Run([&](CDalkDlg& dlg) { Click(dlg, IDC_EXIT); });
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_EQ(outcome.result, IDCANCEL);

  outcome = Run([&](CDalkDlg& dlg) { dlg.GetWidget()->close(); });
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_TRUE(responder_.boxes.empty());
}

TEST_F(DalkDlgTest, SystemMenuShowsTheAboutBox) {
  int aboutShown = 0;
  onAbout = [&](CDialog& about) {
    aboutShown++;
    CString caption;
    about.GetWindowText(caption);
    EXPECT_EQ(caption, "About Dalk");
    bool versionShown = false;
    for (const QLabel* label : about.GetWidget()->findChildren<QLabel*>()) {
      versionShown |= label->text() == "Dalk Version 1.0";
    }
    EXPECT_TRUE(versionShown);
    // Enter presses its default button, OK.
    QTest::keyClick(about.GetWidget(), Qt::Key_Return);
  };
  Run([&](CDalkDlg& dlg) {
    responder_.ChooseMenu(IDM_ABOUTBOX);
    QTest::keyClick(ControlWidget(dlg, IDC_BROWSE), Qt::Key_Space, Qt::AltModifier);
    ASSERT_EQ(responder_.menus.size(), 1u);
    EXPECT_EQ(responder_.menus[0].items.back().text, "&About Dalk...");
    EXPECT_EQ(aboutShown, 1);

    // A right click on the window's free area opens the same menu.
    responder_.ChooseMenu(IDM_ABOUTBOX);
    QTest::mouseClick(dlg.GetWidget()->windowHandle(), Qt::RightButton, {}, QPoint(3, 40));
    ASSERT_EQ(responder_.menus.size(), 2u);
    EXPECT_EQ(responder_.menus[1].items.back().text, "&About Dalk...");
    EXPECT_EQ(aboutShown, 2);
  });
}

// Long runs. The progress dialog shows for every run here, and the point
// file is large enough that a run is still going when it is cancelled.
class DalkDlgRunTest : public DalkDlgTest {
 protected:
  DalkDlgRunTest() : previousDelay_(SetProgressDialogDelay(0)) {}
  ~DalkDlgRunTest() override { SetProgressDialogDelay(previousDelay_); }

  CString WriteRandomPoints(const std::string& name, int n) {
    return folder_.Write(name, RandomPlanarPoints(n));
  }

  // Loads `path` with planar coordinates and the property V chosen.
  void Load(CDalkDlg& dlg, const CString& path) {
    onDataSettings = [](CDataDlg& data) { ChoosePlanarWithProperty(data, 2); };
    Browse(dlg, path);
  }

  static int BarPosition(CProgressDlg& progress) {
    return ProgressPosition(*progress.GetDlgItem(CProgressDlg::kBarId));
  }

  // The folder's files, sorted, separated by blanks.
  std::string Listing() const {
    QDir folder(QString::fromStdString(folder_.PathOf("").str()));
    return folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString();
  }

  int previousDelay_;
};

TEST_F(DalkDlgRunTest, CancelAfterTheFirstStepKeepsThePreviousResult) {
  const CString input = WriteRandomPoints("survey.txt", 40000);
  folder_.Write("survey.svg", "the previous result\n");
  onProgress = [&](CProgressDlg& progress) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarPosition(progress) > 0; }));
    QTest::mouseClick(progress.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  };
  Run([&](CDalkDlg& dlg) {
    Load(dlg, input);
    Click(dlg, IDC_GO);
    EXPECT_EQ(progressDialogs_, 1);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "The run was cancelled.");
    EXPECT_EQ(responder_.boxes[0].owner, &dlg);
    EXPECT_FALSE(IsEnabled(dlg, IDC_PLOT));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  });
  EXPECT_EQ(ReadFile(folder_.PathOf("survey.svg")), "the previous result\n");
  EXPECT_EQ(Listing(), "survey.svg survey.txt");
}

// Cancelling the first run of the directions and map window keeps the
// window, with nothing drawn yet; Apply then computes it.
TEST_F(DalkDlgRunTest, CancellingTheDirectionsWindowsFirstRunKeepsTheWindow) {
  const CString input = WriteRandomPoints("survey.txt", 3000);
  onProgress = [&](CProgressDlg& progress) {
    QTest::mouseClick(progress.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  };
  Run([&](CDalkDlg& dlg) {
    Load(dlg, input);
    responder_.ChooseMenu(IDM_DIRECTIONS);
    QTest::keyClick(ControlWidget(dlg, IDC_BROWSE), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(progressDialogs_, 1);
    EXPECT_EQ(responder_.MessageTexts(), std::vector<CString>{"The run was cancelled."});
    CDirectionsDlg* window = TopLevelWindowOf<CDirectionsDlg>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->GetView().directional.empty());
    onProgress = [](CProgressDlg&) {};
    QTest::mouseClick(ControlWidget(*window, IDC_DIR_APPLY), Qt::LeftButton);
    EXPECT_EQ(window->GetView().directional.size(), 4u);
    window->DestroyWindow();
  });
}

// "Kriging Map..." opens the kriging window over the window's points and
// lag parameters, kriging the first property with its best fit; its files
// are named after the point file.
TEST_F(DalkDlgRunTest, KrigingMapKrigesTheFirstPropertyWithItsBestFit) {
  const CString input = WriteRandomPoints("survey.txt", 300);
  const auto entry = [](CDalkDlg& dlg) { return SystemMenuEntry(dlg, IDM_KRIGING); };
  Run([&](CDalkDlg& dlg) {
    EXPECT_FALSE(entry(dlg).enabled);
    Load(dlg, input);
    EXPECT_TRUE(entry(dlg).enabled);
    responder_.ChooseMenu(IDM_KRIGING);
    QTest::keyClick(ControlWidget(dlg, IDC_BROWSE), Qt::Key_Space, Qt::AltModifier);
    CKrigingDlg* window = TopLevelWindowOf<CKrigingDlg>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetWidget()->isVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "Kriging Map");
    EXPECT_TRUE(responder_.boxes.empty()) << responder_.boxes[0].text.str();
    EXPECT_EQ(window->GetView().property, 0);
    EXPECT_EQ(window->GetView().name, "V");
    EXPECT_EQ(ControlText(*window, IDC_KRIG_MODEL), window->GetView().model);
    EXPECT_EQ(window->GeoTiffName(), folder_.PathOf("survey-V-krige.tif"));
    window->DestroyWindow();
  });
}

// A plot window of the run just made fits the run's own numbers and may
// krige its points; so may one of a run of more points than its fits can
// be checked over, which says why they are not checked.
TEST_F(DalkDlgRunTest, APlotWindowOfTheRunFitsItsOwnNumbersAndKriges) {
  for (const int points : {300, 6000}) {
    SCOPED_TRACE(points);
    const CString input = WriteRandomPoints("survey.txt", points);
    Run([&](CDalkDlg& dlg) {
      Load(dlg, input);
      Click(dlg, IDC_GO);
      Click(dlg, IDC_PLOT);
      CDrawDlg* plot = TopLevelWindowOf<CDrawDlg>();
      ASSERT_NE(plot, nullptr);
      EXPECT_TRUE(plot->FitsTheRun());
      plot->SetModel(ID_MODEL_BEST);
      std::string note;
      {
        ScopedModalObserver observer([&](CDialog& dialog) {
          note = ControlText(dialog, IDC_MODEL_NOTE);
          dialog.EndDialog(IDCANCEL);
        });
        plot->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODEL_PARAMETERS, 0));
      }
      EXPECT_EQ(note, points > 5000 ? "Not checked: more than 5000 points: dalk-batch --cv "
                                      "--cv-neighbours checks them"
                                    : "");
      responder_.ChooseMenu(ID_KRIGING_MAP);
      plot->SendMessage(WM_CONTEXTMENU, 0, 0);
      ASSERT_EQ(responder_.menus.size(), 1u);
      EXPECT_TRUE(responder_.menus.back().items.back().enabled);
      CKrigingDlg* kriging = TopLevelWindowOf<CKrigingDlg>();
      ASSERT_NE(kriging, nullptr);
      EXPECT_EQ(kriging->GetView().property, 0);
      responder_.menus.clear();
    });
  }
}

TEST_F(DalkDlgRunTest, ARunThroughTheDialogWritesWhatARunWithoutItWrites) {
  const CString input = WriteRandomPoints("survey.txt", 3000);
  bool sawProgress = false;
  CDalkDlg* main = nullptr;
  onProgress = [&](CProgressDlg& progress) {
    sawProgress = progress.Running();
    // The main window takes no click meanwhile: Exit does nothing.
    Click(*main, IDC_EXIT);
    EXPECT_TRUE(progress.Running());
    EXPECT_NE(main->GetWidget(), nullptr);
  };
  Run([&](CDalkDlg& dlg) {
    main = &dlg;
    Load(dlg, input);
    Click(dlg, IDC_GO);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "Output:" + folder_.PathOf("survey.svg"));
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));

    const CDataFile& data = dlg.GetData();
    const CString plain = folder_.PathOf("plain.svg");
    ASSERT_EQ(
        RunToFile(data, {dlg.m_fInterval, dlg.m_fBandWidth, dlg.m_fMaxDistance}, plain).outcome,
        RunOutcome::kWritten);
    EXPECT_EQ(ReadFile(folder_.PathOf("survey.svg")), ReadFile(plain));
  });
  EXPECT_TRUE(sawProgress);
}

// A grid that does not fit in memory (faked: allocations of 710 to 730 KB
// fail, the grid's 12 bytes per point among them, not the table of 60,000
// points nor the pair loop's arrays): the run compares every pair, its
// dialog says so on its first line, and the message after the path too.
// (Enough points that the run outlasts the dialog's first ticks.)
TEST_F(DalkDlgRunTest, AGridThatDoesNotFitIsToldInTheDialogAndTheMessage) {
  const CString input = WriteRandomPoints("survey.txt", 60000);
  std::string shownLine;
  onProgress = [&](CProgressDlg& progress) {
    const auto line = [&progress] {
      return qobject_cast<QLabel*>(progress.GetDlgItem(CProgressDlg::kTextId)->GetWidget())
          ->text()
          .toStdString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return line() != kGoingThroughPairs; }));
    shownLine = line();
  };
  Run([&](CDalkDlg& dlg) {
    Load(dlg, input);
    Enter(dlg, IDC_SEMI_INTERVAL, "20");
    Enter(dlg, IDC_MAX_DISTANCE, "60");
    {
      LargeAllocationsFail noRoomForTheGrid(710000, 730000);
      Click(dlg, IDC_GO);
    }
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text,
              "Output:" + folder_.PathOf("survey.svg") + "\n\n" + kGridDidNotFit);
    EXPECT_TRUE(IsEnabled(dlg, IDC_PLOT));
  });
  EXPECT_EQ(progressDialogs_, 1);
  EXPECT_EQ(shownLine, kComparingEveryPair);
}

// The close box of the main window, clicked while the progress dialog
// shows: the desktop's close request reaches the window (a modal dialog
// would have Qt drop it), the run stops, no box shows and the window closes.
TEST_F(DalkDlgRunTest, ClosingTheWindowDuringARunCancelsItFirst) {
  const CString input = WriteRandomPoints("survey.txt", 40000);
  folder_.Write("survey.svg", "the previous result\n");
  CDalkDlg* main = nullptr;
  bool runStoppedBeforeTheWindowClosed = false;
  bool cancelled = false;
  onProgress = [&](CProgressDlg& progress) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarPosition(progress) > 0; }));
    SendDesktopCloseRequest(main->GetWidget());
    cancelled = !IsEnabled(progress, IDCANCEL);
    // The run stops; the main window is still there until it has.
    runStoppedBeforeTheWindowClosed = main->GetWidget() != nullptr;
  };
  std::vector<std::string> shown;
  const Outcome outcome = Run([&](CDalkDlg& dlg) {
    main = &dlg;
    Load(dlg, input);
    RealMessageBoxes boxes(Qt::Key_Return);
    Click(dlg, IDC_GO);
    shown = boxes.texts;
  });
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_TRUE(runStoppedBeforeTheWindowClosed);
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(ReadFile(folder_.PathOf("survey.svg")), "the previous result\n");
  EXPECT_EQ(Listing(), "survey.svg survey.txt");
}

}  // namespace
