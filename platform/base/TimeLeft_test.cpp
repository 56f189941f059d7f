/*
 * Runs tables of inputs through the estimate and its wording, then checks the two joined in one
 * progress line.
 */
#include "platform/base/TimeLeft.h"

#include <gtest/gtest.h>

TEST(TimeLeftTest, EstimateFollowsThePaceSoFar) {
  const struct {
    // The row with 2 s at 1% sits on the lower limit of the share: 2 * 0.99 / 0.01 = 198.
    double elapsed, share, left;
  } cases[] = {
      {10, 0.5, 10},   {10, 0.25, 30}, {2, 0.01, 198},
      {30, 1.0, 0},    {0.5, 0.5, -1},  // under a second
      {60, 0.009, -1},                  // under 1% done
      {60, 0.0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.left, EstimateSecondsLeft(c.elapsed, c.share))
        << c.elapsed << " s, share " << c.share;
  }
}

TEST(TimeLeftTest, TextRoundsUpInStepsThatGrowWithTheTime) {
  const struct {
    // Many values lie just past a change of step: 10.5 goes up to 15, 60.5 to 70 s, and 3541 to 60
    // minutes.
    double seconds;
    const char* text;
  } cases[] = {
      {-1, "estimating the time left"}, {0, "about 1 s left"},
      {0.2, "about 1 s left"},          {9.1, "about 10 s left"},
      {10.5, "about 15 s left"},        {59, "about 60 s left"},
      {60.5, "about 1 min 10 s left"},  {119, "about 2 min left"},
      {150, "about 2 min 30 s left"},   {599, "about 10 min left"},
      {601, "about 11 min left"},       {3540, "about 59 min left"},
      {3541, "about 1 h left"},         {3900, "about 1 h 5 min left"},
      {90000, "about 25 h left"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, TimeLeftText(c.seconds)) << c.seconds;
}

TEST(TimeLeftTest, ProgressTextGivesWholePercentRoundedDown) {
  EXPECT_EQ("0% done, estimating the time left", ProgressText(0.3, 0.0));
  // 10 * 0.571 / 0.429 is about 13.3 s, which the 5 s step lifts to 15.
  EXPECT_EQ("42% done, about 15 s left", ProgressText(10, 0.429));
  EXPECT_EQ("99% done, about 1 s left", ProgressText(100, 0.999));
  EXPECT_EQ("100% done, about 1 s left", ProgressText(100, 1.0));
}
