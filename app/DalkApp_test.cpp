#include "app/DalkApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DalkDlg.h"
#include "app/Resource.h"
#include "app/WindowTestSupport.h"
#include "platform/base/Trace.h"
#include "platform/ui/testing/TestResponder.h"

// The application object of the test program, as the real program has one:
// message boxes carry the program's name and the main window loads its icon
// through it.
CDalkApp theApp;

namespace {

TEST(DalkAppTest, InitInstanceRunsTheMainWindowModallyAndEndsTheProgram) {
  std::vector<std::string> traces;
  const TraceSink previous = SetTraceSink([&](const std::string& text) { traces.push_back(text); });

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
  SetTraceSink(previous);

  EXPECT_TRUE(shown);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  // The window's line comes before its table's.
  EXPECT_EQ(traces, (std::vector<std::string>{"Deconstruct Dalkdlg\n", "CDATAFILE DECONSTRUCT\n"}));
}

}  // namespace
