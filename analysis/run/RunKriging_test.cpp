// Kriging as a part of a run: its table and raster beside the result, made
// with the request's model or each property's fit, all put in place with
// the result as one set; a refusal before any pair is looked at, and a
// failure or a cancel that keeps every previous file.
#include "analysis/run/RunKriging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "analysis/fit/ModelString.h"
#include "analysis/kriging/KrigingTsvWriter.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/TestTables.h"

namespace {

// A text that does not parse fails the calling test with the parser's own error. The check is
// non-fatal, so the test goes on with whatever the model then holds.
NestedModel Model(const char* text) {
  NestedModel model;
  std::string error;
  EXPECT_TRUE(ParseModelString(text, model, error)) << error;
  return model;
}

// Each test starts from a scratch folder that holds only points.txt, which is what lets the tests
// compare exact folder listings.
class RunKrigingTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = LoadPlanarTable(dir_, "points.txt", RandomPlanarPoints(120), {2});
    kriging_.grid = KrigingGrid{100, 100, std::nullopt};
    kriging_.neighbours = 12;
  }

  // The request gets a copy of kriging_, so a test can change its own request freely. TableOf
  // still reads kriging_, so its table matches only while the request keeps the fixture's grid and
  // neighbours. The table is passed as a raw pointer that the fixture owns.
  RunRequest Request() {
    RunRequest request;
    request.table = table_.get();
    request.lags = {250, 250, 1500};
    request.resultPath = dir_.Path("points.svg").c_str();
    request.kriging = kriging_;
    return request;
  }

  // The table kriging writes for `models`, made straight through the
  // kriging library, as the run should write it.
  std::string TableOf(const std::vector<NestedModel>& models) {
    // The points are read afresh from the table, so the expected text owes nothing to RunAnalysis.
    const RunPoints points = ReadRunPoints(*table_);
    return Capture([&](std::FILE* out) {
      KrigingTsvWriter writer(out);
      const KrigingReport report =
          KrigeProperties(points, TargetFrameOf(points), models, kriging_, {&writer}, {});
      // A failed kriging is reported here with its cause, not just as two texts that differ.
      EXPECT_EQ(KrigingStatus::kOk, report.status) << report.problem;
    });
  }

  // Each file holds its own name as its text, so ExpectPrevious notices a file that was replaced
  // or swapped with another.
  void WritePrevious() {
    for (const char* name : {"points.svg", "points-krige.tsv", "points-krige.tif"}) {
      WriteTextFile(dir_.Path(name), name);
    }
  }
  void ExpectPrevious() {
    for (const char* name : {"points.svg", "points-krige.tsv", "points-krige.tif"}) {
      EXPECT_EQ(name, ReadTextFile(dir_.Path(name))) << name;
    }
    // The listing is compared whole, so a temporary file left behind fails the test as surely as a
    // missing one.
    EXPECT_EQ("points-krige.tif points-krige.tsv points.svg points.txt ", dir_.Listing());
  }

  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
  KrigingRequest kriging_;
};

TEST_F(RunKrigingTest, WritesTheTableAndRasterBesideTheResult) {
  RunRequest request = Request();
  // With a model given, kriging needs no fit, and the request asks for none.
  request.kriging->model = Model("0.1 Nug + 1 Sph(900)");
  const RunReport report = RunAnalysis(request);
  ASSERT_EQ(RunOutcome::kWritten, report.outcome) << report.message;
  const std::string tsv = dir_.Path("points-krige.tsv");
  const std::string tif = dir_.Path("points-krige.tif");
  // The order of the lines is part of the check: the result first, then the table, then the
  // raster.
  EXPECT_EQ("Output:" + dir_.Path("points.svg") + "\nOutput:" + tsv + "\nOutput:" + tif,
            report.message.str());
  EXPECT_EQ(TableOf({*request.kriging->model}), ReadTextFile(tsv));
  EXPECT_GT(std::filesystem::file_size(tif), 0u);
  ASSERT_EQ(1u, report.kriging.properties.size());
  EXPECT_EQ("0.1 Nug + 1 Sph(900)", report.kriging.properties[0].model);

  // Target points instead of a grid: the table alone.
  WriteTextFile(dir_.Path("at.txt"), "X Y Name\n10 20 1\n400 800 2\n");
  // The same request goes on with its model; only the targets and the result path change, so the
  // new files do not replace the first ones.
  request.kriging->grid.reset();
  request.kriging->points.file = dir_.Path("at.txt");
  request.resultPath = dir_.Path("at-run.svg").c_str();
  const RunReport atPoints = RunAnalysis(request);
  ASSERT_EQ(RunOutcome::kWritten, atPoints.outcome) << atPoints.message;
  // Two files are the result and the table; a raster would make it three.
  EXPECT_EQ(2u, atPoints.written.size());
  // Finding the text at position 0 means the file starts with it: the header, then the row of the
  // first target (10, 20). The estimates after it are left open.
  EXPECT_EQ(0u, ReadTextFile(dir_.Path("at-run-krige.tsv")).find("X\tY\tV\tV_var\n10\t20\t"));
}

TEST_F(RunKrigingTest, EachPropertysFitIsItsModel) {
  RunRequest request = Request();
  // No kriging model is set, so it has to come from the fit. The expected table is made from the
  // fit in the report, which tests that kriging used that fit and not how good the fit is.
  request.fit = ModelChoice::kExponential;
  const RunReport report = RunAnalysis(request);
  ASSERT_EQ(RunOutcome::kWritten, report.outcome) << report.message;
  ASSERT_EQ(FitStatus::kOk, report.fits[0].fit.status);
  EXPECT_EQ(TableOf({NestedModelOf(report.fits[0].fit.model)}),
            ReadTextFile(dir_.Path("points-krige.tsv")));
}

TEST_F(RunKrigingTest, RefusalsComeBeforeTheRun) {
  WritePrevious();
  RunRequest request = Request();
  request.kriging->model = Model("1 Exp(300)");
  request.kriging->perQuadrant = 2;  // needs a search radius
  // The fake counts the file operations, so a count of 0 below shows that the refusal came before
  // any of them.
  FakeResultFileSystem files;
  request.files = &files;
  std::atomic<int> reports{0};
  request.control.progress = [&reports](const RunProgress&) { ++reports; };
  const RunReport report = RunAnalysis(request);
  EXPECT_EQ(RunOutcome::kRefused, report.outcome);
  EXPECT_NE(std::string::npos, report.message.str().find("radius")) << report.message;
  EXPECT_EQ(0, files.touched);
  EXPECT_EQ(0, reports.load()) << "no pair was looked at";
  ExpectPrevious();

  // With perQuadrant back at 0 the first reason is gone, and the missing target file alone must
  // bring the refusal.
  request.kriging->perQuadrant = 0;
  request.kriging->points.file = dir_.Path("missing.txt");
  request.kriging->grid.reset();
  EXPECT_EQ(RunOutcome::kRefused, RunAnalysis(request).outcome);
  ExpectPrevious();
}

TEST_F(RunKrigingTest, AFailureOrACancelKeepsEveryPreviousFile) {
  RunRequest request = Request();
  request.kriging->model = Model("1 Exp(300)");
  // The fault hits each file of the set in turn. Whichever one fails, all three must keep their
  // old text, so no file may be put in place before the others are ready.
  for (const char* ending : {"-krige.tsv", "-krige.tif", ".svg"}) {
    SCOPED_TRACE(ending);
    WritePrevious();
    FakeResultFileSystem files(FakeResultFileSystem::Fault::kCreateTemp, ending);
    request.files = &files;
    const RunReport report = RunAnalysis(request);
    EXPECT_EQ(RunOutcome::kCannotWrite, report.outcome);
    EXPECT_EQ(0u, report.message.str().find("Can Not Generate Output File\n")) << report.message;
    ExpectPrevious();
  }
  {
    WritePrevious();
    // Here the temporary file can be made and the writing fails. The message must name the table's
    // path, as the run writes several files.
    FakeResultFileSystem files(FakeResultFileSystem::Fault::kBufferedWrite, "-krige.tsv");
    request.files = &files;
    const RunReport report = RunAnalysis(request);
    EXPECT_EQ(RunOutcome::kCannotWrite, report.outcome);
    EXPECT_EQ("Can Not Generate Output File\n" + dir_.Path("points-krige.tsv") +
                  " could not be written: No space left on device.",
              report.message.str());
    ExpectPrevious();
  }
  // Cancelled while kriging, the last of the run's two stages.
  WritePrevious();
  // The fake of the block above no longer exists, so the request must let go of its pointer before
  // the next run.
  request.files = nullptr;
  std::atomic<bool> cancel{false};
  request.control.cancel = &cancel;
  request.control.progress = [&cancel](const RunProgress& done) {
    // Each of the two stages takes half of the share, so kriging runs from 0.5 to 1. A share of
    // 0.6 is (1 + 0.2) / 2, a fifth of the way through kriging, when the pair work is already
    // done.
    if (done.share > 0.6) cancel = true;
  };
  EXPECT_EQ(RunOutcome::kCancelled, RunAnalysis(request).outcome);
  ExpectPrevious();
}

// Kriging with a given model and no file, as a window asks for it: no pair
// work, the estimates all the same.
TEST_F(RunKrigingTest, AGivenModelWithoutFilesTakesNoPairWork) {
  RunRequest request = Request();
  // An empty path makes the run keep its results in memory, so the listing at the end must show
  // the point table alone.
  request.resultPath = CString();
  request.kriging->model = Model("0.1 Nug + 1 Sph(900)");
  const RunReport report = RunAnalysis(request);
  ASSERT_EQ(RunOutcome::kWritten, report.outcome) << report.message;
  EXPECT_TRUE(report.semivariograms.empty());
  EXPECT_EQ("", report.noPair) << "no semivariogram, no word of its pairs";
  EXPECT_EQ(KrigingStatus::kOk, report.kriging.status);
  ASSERT_EQ(1u, report.kriging.properties.size());
  EXPECT_GT(report.kriging.properties[0].estimated, 0);
  EXPECT_EQ("points.txt ", dir_.Listing());
}

}  // namespace
