// The application object's command line.
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what ParseCommandLine hands on.
class CRecordingCommandLineInfo : public CCommandLineInfo {
 public:
  // Notes each call as one string, such as "flag v" or "soil.txt (last)", then lets the base class
  // pick the file name.
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override {
    calls.push_back(std::string(bFlag ? "flag " : "") + pszParam + (bLast ? " (last)" : ""));
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  }
  std::vector<std::string> calls;
};

// The cases include an empty argv, and a lone "-" after the file name, which must arrive as a
// plain argument.
TEST(WinApp, CommandLineNamesTheFirstArgumentThatIsNoOption) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> calls;
    const char* fileName;
  } cases[] = {
      {{"dalk"}, {}, ""},
      {{}, {}, ""},
      {{"dalk", "/data/wells.txt"}, {"/data/wells.txt (last)"}, "/data/wells.txt"},
      {{"dalk", "-v", "wells.txt", "-", "soil.txt"},
       {"flag v", "wells.txt", "-", "soil.txt (last)"},
       "wells.txt"},
  };
  // Needs no QApplication: the constructor only stores the name and registers the object.
  CWinApp app;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.argv.size() << " arguments");
    AfxSetCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    CRecordingCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.calls, c.calls);
    EXPECT_EQ(info.m_strFileName, c.fileName);
  }
  // The arguments are global state, so they are emptied for whatever test runs next.
  AfxSetCommandLine(0, nullptr);
}

}  // namespace
