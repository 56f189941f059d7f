/*
 * Checks that trace text reaches the sink installed last, and that the end of a scope brings the
 * earlier one back.
 */
#include "platform/base/Trace.h"

#include <gtest/gtest.h>

#include <string>

TEST(TraceTest, InstalledSinkReceivesEveryLine) {
  // Declared outside the block, so it outlives the sink that writes to it.
  std::string seen;
  {
    ScopedTraceSink sink([&seen](const std::string& text) { seen += text; });
    AfxTrace("CDATAFILE DECONSTRUCT\n");
    AfxTrace("%s %d\n", "n", 3);
  }
  EXPECT_EQ(seen, "CDATAFILE DECONSTRUCT\nn 3\n");
}

TEST(TraceTest, ScopedSinkPutsThePreviousOneBack) {
  std::string outer;
  std::string inner;
  ScopedTraceSink outerSink([&outer](const std::string& text) { outer += text; });
  {
    ScopedTraceSink innerSink([&inner](const std::string& text) { inner += text; });
    AfxTrace("inside\n");
  }
  AfxTrace("after\n");
  EXPECT_EQ(inner, "inside\n");
  EXPECT_EQ(outer, "after\n");
}
