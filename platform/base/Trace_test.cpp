#include "platform/base/Trace.h"

#include <gtest/gtest.h>

#include <string>

TEST(TraceTest, InstalledSinkReceivesEveryLine) {
  std::string seen;
  TraceSink previous = SetTraceSink([&seen](const std::string& text) { seen += text; });
  AfxTrace("CDATAFILE DECONSTRUCT\n");
  AfxTrace("%s %d\n", "n", 3);
  SetTraceSink(previous);
  EXPECT_EQ(seen, "CDATAFILE DECONSTRUCT\nn 3\n");
}
