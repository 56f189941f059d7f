#include "tools/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/testing/TestTables.h"

namespace {

TEST(ProgressLineTest, TextHasTheShareTheRateAndTheTimeLeft) {
  const struct {
    double elapsed;
    RunProgress progress;
    const char* text;
    bool gridDidNotFit = false;
  } cases[] = {
      {0, {0, 0, 1000, 0}, "0% done, estimating the time left"},
      {0.5, {0.004, 400, 100000, 400}, "0% done, 800 pairs/s, estimating the time left"},
      {10, {0.25, 123456, 493824, 123456}, "25% done, 12.3 thousand pairs/s, about 30 s left"},
      {60,
       {0.5, 2400000000, 4800000000, 2400000000},
       "50% done, 40.0 million pairs/s, about 60 s left"},
      {2,
       {0.999, 4000000000, 4004000000, 4000000000},
       "99% done, 2.0 billion pairs/s, about 1 s left"},
      // The grid of a short maximum distance settles 30 billion pairs while
      // it compares 40 million: the rate is of those compared.
      {2,
       {0.5, 30000000000, 60000000000, 40000000},
       "50% done, 20.0 million pairs/s, about 2 s left"},
      // The grid did not fit: every pair is compared, and the line says so,
      // within 80 columns at its longest.
      {0.5,
       {0.004, 400000, 100000000, 400000},
       "0% done, 800.0 thousand pairs/s, estimating the time left (all pairs, no grid)",
       true},
      {10,
       {0.25, 1000000000, 4000000000, 1000000000},
       "25% done, 100.0 million pairs/s, about 30 s left (all pairs, no grid)",
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, ProgressLine::Text(c.elapsed, c.progress, c.gridDidNotFit)) << c.elapsed;
    EXPECT_LT(std::string(c.text).size(), 80u) << c.text;
  }
}

// The run's word that its grid did not fit reaches the line it writes.
TEST(ProgressLineTest, GridThatDidNotFitShowsOnTheLine) {
  const std::string written = Capture([](std::FILE* out) {
    ProgressLine line(out, true);
    line.GridDidNotFit();
    line.Report({0.5, 100, 200, 100});
  });
  EXPECT_NE(std::string::npos, written.find(" left (all pairs, no grid)")) << written;
}

TEST(ProgressLineTest, WritesOverItselfAndIsWipedAtTheEnd) {
  std::string written = Capture([](std::FILE* out) {
    ProgressLine line(out, true);
    line.Report({0.5, 100, 200, 100});
    line.Report({0.6, 120, 200, 120});  // too soon after the first: left out
  });
  ASSERT_EQ('\r', written.front());
  EXPECT_NE(std::string::npos, written.find("50% done, ")) << written;
  EXPECT_EQ(std::string::npos, written.find("60% done")) << written;
  // The end: blanks over the whole line, and back to its start.
  const size_t length = written.find(" left") + 5;
  std::string wiped(length + 1, ' ');
  wiped.front() = '\r';
  wiped.back() = '\r';
  EXPECT_EQ(wiped, written.substr(length)) << written;

  EXPECT_EQ("", Capture([](std::FILE* out) {
              ProgressLine line(out, false);
              line.Report({0.5, 100, 200, 100});
            }));
}

}  // namespace
