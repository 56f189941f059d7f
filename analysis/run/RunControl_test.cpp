// Progress reports and cancelling of a run: the reports grow to the whole
// run, come from one thread at a time, and a cancel stops the run before the
// result file is touched, or while it is written, leaving the previous result
// and no temporary file.
#include "analysis/input/RunControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/TestTables.h"

namespace {

const char kPrevious[] = "the previous result\n";

// n random planar points over 1000 m x 1000 m with two properties; every
// tenth value of B missing.
std::string RandomPoints(int n) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::ostringstream out;
  out.precision(17);
  out << "X Y A B\n";
  for (int i = 0; i < n; ++i) {
    out << 1000 * uniform(random) << " " << 1000 * uniform(random) << " " << uniform(random) << " ";
    if (i % 10 == 3) {
      out << "NA\n";
    } else {
      out << uniform(random) << "\n";
    }
  }
  return out.str();
}

class RunControlTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = LoadPlanarTable(dir_, "points.txt", RandomPoints(kPoints), {2, 3});
  }

  static constexpr int kPoints = 3000;
  static constexpr int64_t kPairs = int64_t{kPoints} * (kPoints - 1) / 2;
  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
};

struct Way {
  PairPath path;
  int threads;
  float maxDistance;
};

TEST_F(RunControlTest, ReportsGrowToTheWholeRunOneAtATime) {
  const Way ways[] = {{PairPath::kAllPairs, 1, 1500}, {PairPath::kAllPairs, 3, 1500},
                      {PairPath::kAllPairs, 8, 1500}, {PairPath::kGrid, 1, 60},
                      {PairPath::kGrid, 3, 60},       {PairPath::kChosen, 0, 60}};
  for (const Way& way : ways) {
    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(way.path) << ", " << way.threads
                                    << " threads, max " << way.maxDistance);
    std::vector<RunProgress> reports;
    std::atomic<int> inside{0};
    bool overlapped = false;
    RunControl control;
    control.threads = way.threads;
    control.progress = [&](const RunProgress& progress) {
      overlapped = overlapped || inside.fetch_add(1) != 0;
      reports.push_back(progress);
      inside.fetch_sub(1);
    };
    Semivariogram result;
    ASSERT_EQ(SemivariogramStatus::kOk,
              ComputeSemivariogram(*table_, {10, 10, way.maxDistance}, result, control, way.path));
    EXPECT_FALSE(overlapped);
    ASSERT_GE(reports.size(), 5u);
    for (size_t r = 1; r < reports.size(); ++r) {
      EXPECT_LT(reports[r - 1].share, reports[r].share) << "report " << r;
      EXPECT_LT(reports[r - 1].pairsDone, reports[r].pairsDone) << "report " << r;
    }
    for (const RunProgress& report : reports) EXPECT_EQ(kPairs, report.pairsTotal);
    EXPECT_GT(reports.front().share, 0.0);
    EXPECT_EQ(1.0, reports.back().share);
    EXPECT_EQ(kPairs, reports.back().pairsDone);
    // All pairs compare every pair; the grid of a short maximum distance
    // compares only those of neighbouring cells.
    if (way.path == PairPath::kAllPairs) {
      EXPECT_EQ(kPairs, reports.back().pairsExamined);
    } else if (way.path == PairPath::kGrid) {
      EXPECT_GT(reports.back().pairsExamined, 0);
      EXPECT_LT(reports.back().pairsExamined, kPairs / 2);
    }
  }
}

TEST_F(RunControlTest, CancelStopsTheComputationSoon) {
  for (const Way& way : {Way{PairPath::kAllPairs, 1, 1500}, Way{PairPath::kAllPairs, 8, 1500},
                         Way{PairPath::kGrid, 3, 60}}) {
    SCOPED_TRACE(testing::Message()
                 << "path " << static_cast<int>(way.path) << ", " << way.threads << " threads");
    std::atomic<bool> cancel{false};
    double shareAtCancel = 0;
    double lastShare = 0;
    RunControl control;
    control.threads = way.threads;
    control.cancel = &cancel;
    control.progress = [&](const RunProgress& progress) {
      if (!cancel) shareAtCancel = progress.share;
      lastShare = progress.share;
      cancel = true;
    };
    Semivariogram result;
    EXPECT_EQ(SemivariogramStatus::kCancelled,
              ComputeSemivariogram(*table_, {10, 10, way.maxDistance}, result, control, way.path));
    // The threads finish the blocks they hold, a few thousandths of the run.
    EXPECT_LT(lastShare, shareAtCancel + 0.2);
    EXPECT_EQ(0, result.classes());  // nothing of the run is kept
  }

  // A flag set before the run starts stops it before any work.
  std::atomic<bool> cancel{true};
  int reports = 0;
  RunControl control;
  control.cancel = &cancel;
  control.progress = [&](const RunProgress&) { ++reports; };
  Semivariogram result;
  EXPECT_EQ(SemivariogramStatus::kCancelled,
            ComputeSemivariogram(*table_, {10, 10, 1500}, result, control));
  EXPECT_EQ(0, reports);
}

TEST_F(RunControlTest, CancelledRunLeavesThePreviousResultAndNoTemporaryFile) {
  const std::string path = dir_.Path("points.svg");
  WriteTextFile(path, kPrevious);
  std::atomic<bool> cancel{false};
  std::string listingDuringRun;
  RunControl control;
  control.cancel = &cancel;
  control.progress = [&](const RunProgress&) {
    // No temporary file exists while the pairs are computed.
    if (listingDuringRun.empty()) listingDuringRun = dir_.Listing();
    cancel = true;
  };
  const RunReport result = RunToFile(*table_, {10, 10, 1500}, path.c_str(), nullptr, control);
  EXPECT_EQ(RunOutcome::kCancelled, result.outcome);
  EXPECT_EQ(CString("The run was cancelled."), result.message);
  EXPECT_EQ(result.message, result.Text());  // no word about the cells left out
  EXPECT_EQ("points.svg points.txt ", listingDuringRun);
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("points.svg points.txt ", dir_.Listing());
}

// The cancel arrives while the result is written: the temporary file goes,
// the previous result stays.
TEST_F(RunControlTest, CancelWhileTheResultIsWrittenKeepsThePreviousResult) {
  const std::string path = dir_.Path("points.svg");
  WriteTextFile(path, kPrevious);
  std::atomic<bool> cancel{false};
  FakeResultFileSystem files;
  files.onCreateTemp = [&cancel] { cancel = true; };
  RunControl control;
  control.cancel = &cancel;
  const RunReport result = RunToFile(*table_, {10, 10, 100}, path.c_str(), &files, control);
  EXPECT_EQ(RunOutcome::kCancelled, result.outcome);
  EXPECT_EQ(CString("The run was cancelled."), result.message);
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("points.svg points.txt ", dir_.Listing());
}

// A folder that takes no new files is told before the pairs are computed.
TEST_F(RunControlTest, ResultThatCannotBePutInPlaceIsToldBeforeTheComputation) {
  int reports = 0;
  RunControl control;
  control.progress = [&](const RunProgress&) { ++reports; };
  FakeResultFileSystem folder(FakeResultFileSystem::Fault::kCannotCreateBeside);
  const std::string path = dir_.Path("points.svg");
  RunReport result = RunToFile(*table_, {10, 10, 100}, path.c_str(), &folder, control);
  EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome);
  // The real check: a folder that does not exist.
  result = RunToFile(*table_, {10, 10, 100}, dir_.Path("none/points.svg").c_str(), nullptr, control);
  EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome);
  EXPECT_EQ(0, reports);
  EXPECT_EQ("points.txt ", dir_.Listing());

  EXPECT_TRUE(DefaultResultFileSystem().CanCreateBeside(path.c_str()));
  EXPECT_TRUE(DefaultResultFileSystem().CanCreateBeside("relative.svg"));
}

}  // namespace
