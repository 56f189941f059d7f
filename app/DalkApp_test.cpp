#include "app/DalkApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DalkDlg.h"
#include "app/DataDlg.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "platform/base/Trace.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/TestResponder.h"

// The application object of the test program, as the real program has one:
// message boxes carry the program's name and the main window loads its icon
// through it.
CDalkApp theApp;

namespace {

TEST(DalkAppTest, InitInstanceRunsTheMainWindowModallyAndEndsTheProgram) {
  std::vector<std::string> traces;
  const ScopedTraceSink sink([&](const std::string& text) { traces.push_back(text); });

  bool shown = false;
  {
    ScopedModalObserver observer([&](CDialog& dialog) {
      shown = true;
      EXPECT_NE(dynamic_cast<CDalkDlg*>(&dialog), nullptr);
      EXPECT_EQ(theApp.m_pMainWnd, &dialog);
      EXPECT_TRUE(traces.empty());
      Click(dialog, IDC_EXIT);
    });
    EXPECT_EQ(theApp.InitInstance(), FALSE);
  }

  EXPECT_TRUE(shown);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  // The window's line comes before its table's.
  EXPECT_EQ(traces, (std::vector<std::string>{"Deconstruct Dalkdlg\n", "CDATAFILE DECONSTRUCT\n"}));
}

// The main window's state once a command line has been handled.
struct StartOutcome {
  std::vector<std::string> events;  // dialogs in the order they showed
  std::vector<CString> boxes;       // message box texts
  std::string inputField;
  bool goEnabled = false;
};

// Runs the program's InitInstance with `argument` on the command line, in
// the working folder `folder`; data settings dialogs are cancelled.
StartOutcome StartWith(const char* argument, const TempFolder& folder) {
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder.PathOf("").str());
  const char* argv[] = {"dalk", argument};
  AfxSetCommandLine(2, argv);
  TestResponder responder;
  StartOutcome outcome;
  {
    ScopedModalObserver observer([&](CDialog& dialog) {
      if (dynamic_cast<CDataDlg*>(&dialog) != nullptr) {
        outcome.events.push_back("data settings");
        EXPECT_EQ(dialog.GetParent(), theApp.m_pMainWnd);
        EXPECT_TRUE(theApp.m_pMainWnd->IsWindowVisible());
        dialog.EndDialog(IDCANCEL);
      } else {
        outcome.events.push_back("main window");
        outcome.inputField = ControlText(dialog, IDC_INPUT_FILE);
        outcome.goEnabled = IsEnabled(dialog, IDC_GO);
        Click(dialog, IDC_EXIT);
      }
    });
    theApp.InitInstance();
  }
  AfxSetCommandLine(0, nullptr);
  std::filesystem::current_path(previousFolder);
  outcome.boxes = responder.MessageTexts();
  return outcome;
}

// A desktop's "Open With" names the file on the command line: it opens as
// if chosen with the browse button once the main window shows. A relative
// name is taken from the working folder.
TEST(DalkAppTest, APointFileOnTheCommandLineOpensOnceTheWindowShows) {
  TempFolder folder;
  const CString wells = folder.Write("wells.txt", kWorkedExample);
  StartOutcome outcome = StartWith("wells.txt", folder);
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"data settings", "main window"}));
  EXPECT_EQ(outcome.inputField, wells.str());
  EXPECT_TRUE(outcome.goEnabled);
  EXPECT_TRUE(outcome.boxes.empty());

  outcome = StartWith(folder.PathOf("missing.txt"), folder);
  EXPECT_EQ(outcome.events, std::vector<std::string>{"main window"});
  EXPECT_EQ(outcome.boxes,
            std::vector<CString>{"File Not Exist or Format Error!\n"
                                 "The file cannot be opened: No such file or directory."});
  EXPECT_EQ(outcome.inputField, "");
  EXPECT_FALSE(outcome.goEnabled);
}

}  // namespace
