// A run that writes several files (the result and its map, or one result
// per direction) puts them in place as one set: the map at its path beside
// the result with the numbers of the plain loop; a refusal before any file
// is touched; and a write, a rename or a cancel that fails on any file of
// the set leaves every previous file as it was and no temporary file.
#include "analysis/run/RunAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "analysis/map/MapFile.h"
#include "analysis/map/MapLayout.h"
#include "analysis/result/ResultPathProblem.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/ReferenceSemivariogramMap.h"
#include "analysis/testing/ReferenceText.h"
#include "analysis/testing/TestTables.h"

namespace {

const char kPreviousResult[] = "the previous result\n";
const char kPreviousMap[] = "the previous map\n";

class RunFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = LoadPlanarTable(dir_, "points.txt", RandomPlanarPoints(200), {2});
  }

  RunReport RunWithMap(const LagParameters& lags, ResultFileSystem* files = nullptr,
                       const RunControl& control = {}) {
    RunRequest request;
    request.table = table_.get();
    request.lags = lags;
    request.resultPath = dir_.Path("points.svg").c_str();
    request.map = true;
    request.files = files;
    request.control = control;
    return RunAnalysis(request);
  }

  void WritePrevious() {
    WriteTextFile(dir_.Path("points.svg"), kPreviousResult);
    WriteTextFile(dir_.Path("points-map.tsv"), kPreviousMap);
  }
  void ExpectPrevious() {
    EXPECT_EQ(kPreviousResult, ReadTextFile(dir_.Path("points.svg")));
    EXPECT_EQ(kPreviousMap, ReadTextFile(dir_.Path("points-map.tsv")));
    EXPECT_EQ("points-map.tsv points.svg points.txt ", dir_.Listing());
  }

  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
};

TEST_F(RunFilesTest, WritesTheMapOfTheRunsPointsBesideTheResult) {
  WritePrevious();
  const RunReport report = RunWithMap({250, 250, 1000});
  EXPECT_EQ(RunOutcome::kWritten, report.outcome) << report.message;
  const std::string result = dir_.Path("points.svg");
  const std::string map = dir_.Path("points-map.tsv");
  EXPECT_EQ("Output:" + result + "\nOutput:" + map, report.message.str());
  EXPECT_EQ(ReferenceText(*table_, {250, 250, 1000}), ReadTextFile(result));
  const std::string expected = Capture([&](std::FILE* out) {
    WriteReferenceSemivariogramMap(ReadRunPoints(*table_), 250, 1000, out);
  });
  EXPECT_EQ(expected, ReadTextFile(map));
  EXPECT_EQ("points-map.tsv points.svg points.txt ", dir_.Listing());
}

TEST_F(RunFilesTest, RefusesTooManyCellsBeforeTouchingAFile) {
  WritePrevious();
  FakeResultFileSystem files;
  // 2 x 5000 / 1 + 1 cells per axis.
  const RunReport report = RunWithMap({1, 1, 5000}, &files);
  EXPECT_EQ(RunOutcome::kRefused, report.outcome);
  EXPECT_EQ(MapTooLargeMessage(10001), report.message.str());
  EXPECT_EQ(0, files.touched);
  ExpectPrevious();
  // A folder that is not there is told before the run.
  RunRequest request;
  request.table = table_.get();
  request.lags = {250, 250, 1000};
  request.resultPath = dir_.Path("gone/points.svg").c_str();
  request.map = true;
  EXPECT_EQ(CannotWriteMessage("The folder " + dir_.Path("gone") + " does not exist."),
            RunAnalysis(request).message);
}

TEST_F(RunFilesTest, AFailureOnAnyFileKeepsEveryPreviousFile) {
  const struct {
    FakeResultFileSystem::Fault fault;
    const char* ending;  // of the file that fails
    std::string reason;
  } cases[] = {
      {FakeResultFileSystem::Fault::kBufferedWrite, ".svg",
       "The result could not be written: No space left on device."},
      {FakeResultFileSystem::Fault::kBufferedWrite, "-map.tsv",
       dir_.Path("points-map.tsv") + " could not be written: No space left on device."},
      {FakeResultFileSystem::Fault::kClose, "-map.tsv",
       dir_.Path("points-map.tsv") + " could not be written: Input/output error."},
      {FakeResultFileSystem::Fault::kCreateTemp, "-map.tsv",
       dir_.Path("points-map.tsv") + " could not be written: Permission denied."},
      // The map's rename comes after the result's, which is then undone.
      {FakeResultFileSystem::Fault::kRename, "-map.tsv",
       dir_.Path("points-map.tsv") + " could not be put in place: Invalid cross-device link."},
      {FakeResultFileSystem::Fault::kRename, ".svg",
       dir_.Path("points.svg") + " could not be put in place: Invalid cross-device link."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    WritePrevious();
    FakeResultFileSystem files(c.fault, c.ending);
    const RunReport report = RunWithMap({250, 250, 1000}, &files);
    EXPECT_EQ(RunOutcome::kCannotWrite, report.outcome);
    EXPECT_EQ("Can Not Generate Output File\n" + c.reason, report.message.str());
    ExpectPrevious();
  }
  // Without previous files, a map whose rename fails takes away the result
  // renamed before it.
  std::filesystem::remove(dir_.Path("points.svg"));
  std::filesystem::remove(dir_.Path("points-map.tsv"));
  FakeResultFileSystem files(FakeResultFileSystem::Fault::kRename, "-map.tsv");
  EXPECT_EQ(RunOutcome::kCannotWrite, RunWithMap({250, 250, 1000}, &files).outcome);
  EXPECT_EQ("points.txt ", dir_.Listing());
}

TEST_F(RunFilesTest, ACancelKeepsEveryPreviousFile) {
  WritePrevious();
  std::atomic<bool> cancel{false};
  RunControl control;
  control.cancel = &cancel;
  // Cancelled during the pair work of the map (its stage is the second).
  control.progress = [&](const RunProgress& done) {
    if (done.share > 0.5) cancel = true;
  };
  RunReport report = RunWithMap({250, 250, 1000}, nullptr, control);
  EXPECT_EQ(RunOutcome::kCancelled, report.outcome);
  EXPECT_EQ("The run was cancelled.", report.message.str());
  ExpectPrevious();

  // And once the map's temporary file is made, after the result's.
  cancel = false;
  control.progress = nullptr;
  FakeResultFileSystem files;
  int made = 0;
  files.onCreateTemp = [&] {
    if (++made == 2) cancel = true;
  };
  report = RunWithMap({250, 250, 1000}, &files, control);
  EXPECT_EQ(RunOutcome::kCancelled, report.outcome);
  ExpectPrevious();
}

// A directional run with its map: three direction files and the map, one
// set. Cancelled in each stage of the pair work, or as any file's temporary
// file is made, it leaves the four previous files as they were.
TEST_F(RunFilesTest, ACancelAtAnyPhaseOfADirectionalRunKeepsTheSet) {
  const char* names[] = {"points-az0.svg", "points-az45.svg", "points-az90.svg",
                         "points-map.tsv"};
  auto writePrevious = [&] {
    for (const char* name : names) WriteTextFile(dir_.Path(name), name);
  };
  auto expectPrevious = [&] {
    for (const char* name : names) EXPECT_EQ(name, ReadTextFile(dir_.Path(name))) << name;
    EXPECT_EQ("points-az0.svg points-az45.svg points-az90.svg points-map.tsv points.txt ",
              dir_.Listing());
  };
  auto run = [&](ResultFileSystem* files, const RunControl& control) {
    RunRequest request;
    request.table = table_.get();
    request.lags = {250, 250, 1000};
    request.resultPath = dir_.Path("points.svg").c_str();
    request.directions = RunDirections{{0, 45, 90}, 22.5, std::nullopt};
    request.map = true;
    request.files = files;
    request.control = control;
    return RunAnalysis(request);
  };
  std::atomic<bool> cancel{false};
  RunControl control;
  control.cancel = &cancel;
  // The directions take the first half of the progress, the map the rest.
  for (double share : {0.25, 0.75}) {
    SCOPED_TRACE(share);
    writePrevious();
    cancel = false;
    control.progress = [&](const RunProgress& done) {
      if (done.share >= share) cancel = true;
    };
    EXPECT_EQ(RunOutcome::kCancelled, run(nullptr, control).outcome);
    expectPrevious();
  }
  control.progress = nullptr;
  for (int file = 1; file <= 4; ++file) {
    SCOPED_TRACE(file);
    writePrevious();
    cancel = false;
    FakeResultFileSystem files;
    int made = 0;
    files.onCreateTemp = [&] {
      if (++made == file) cancel = true;
    };
    EXPECT_EQ(RunOutcome::kCancelled, run(&files, control).outcome);
    expectPrevious();
  }
  // Uncancelled, all four are new.
  cancel = false;
  const RunReport written = run(nullptr, control);
  ASSERT_EQ(RunOutcome::kWritten, written.outcome) << written.message;
  EXPECT_EQ(4u, written.written.size());
  for (const char* name : names) EXPECT_NE(name, ReadTextFile(dir_.Path(name))) << name;
}

}  // namespace
