// The map run on a point table: the map file at its path with the numbers of
// the plain loop, its refusals, and a map that cannot be written or is
// cancelled, which leaves the previous map as it was and no temporary file.
#include "analysis/run/SemivariogramMapRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/map/MapFile.h"
#include "analysis/result/ResultPathProblem.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/ReferenceSemivariogramMap.h"
#include "analysis/testing/TestTables.h"

namespace {

const char kPrevious[] = "the previous map\n";

class SemivariogramMapRunTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = LoadPlanarTable(dir_, "points.txt", RandomPlanarPoints(200), {2});
  }

  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
};

TEST_F(SemivariogramMapRunTest, WritesTheMapOfTheRunsPoints) {
  const std::string path = dir_.Path("points-map.tsv");
  const MapRunResult result = RunSemivariogramMap(*table_, {250, 250, 1000}, path.c_str());
  EXPECT_EQ(RunOutcome::kWritten, result.outcome) << result.message;
  EXPECT_EQ("Output:" + path, result.message.str());
  const std::string expected = Capture([&](std::FILE* out) {
    WriteReferenceSemivariogramMap(ReadRunPoints(*table_), 250, 1000, out);
  });
  EXPECT_EQ(expected, ReadTextFile(path));
  EXPECT_EQ("points-map.tsv points.txt ", dir_.Listing());
}

TEST_F(SemivariogramMapRunTest, RefusesTooManyCellsBeforeTouchingAFile) {
  const std::string path = dir_.Path("points-map.tsv");
  WriteTextFile(path, kPrevious);
  FakeResultFileSystem files;
  // 2 x 5000 / 1 + 1 cells per axis.
  const MapRunResult result = RunSemivariogramMap(*table_, {1, 1, 5000}, path.c_str(), files);
  EXPECT_EQ(RunOutcome::kRefused, result.outcome);
  EXPECT_EQ(MapStatus::kTooLarge, result.status);
  EXPECT_EQ(MapTooLargeMessage(10001), result.message.str());
  EXPECT_EQ(0, files.touched);
  EXPECT_EQ(result.message, MapRefusal(*table_, {1, 1, 5000}, path.c_str(), files));
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  // A map the run would refuse as well is left to the run to tell.
  EXPECT_EQ(CString(), MapRefusal(*table_, {0, 0, 5000}, path.c_str(), files));
  EXPECT_EQ(CString(), MapRefusal(*table_, {250, 250, 1000}, path.c_str(), files));
}

TEST_F(SemivariogramMapRunTest, AFailedWriteKeepsThePreviousMap) {
  const std::string path = dir_.Path("points-map.tsv");
  const struct {
    FakeResultFileSystem::Fault fault;
    const char* reason;
  } cases[] = {
      {FakeResultFileSystem::Fault::kBufferedWrite,
       "The result could not be written: No space left on device."},
      {FakeResultFileSystem::Fault::kClose, "The result could not be written: Input/output error."},
      {FakeResultFileSystem::Fault::kRename, nullptr},
  };
  for (const auto& c : cases) {
    WriteTextFile(path, kPrevious);
    FakeResultFileSystem files(c.fault);
    const MapRunResult result = RunSemivariogramMap(*table_, {250, 250, 1000}, path.c_str(), files);
    EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome);
    EXPECT_EQ(0u, result.message.str().find("Can Not Generate Output File\n")) << result.message;
    if (c.reason != nullptr) {
      EXPECT_EQ(std::string("Can Not Generate Output File\n") + c.reason, result.message.str());
    }
    EXPECT_EQ(kPrevious, ReadTextFile(path));
    EXPECT_EQ("points-map.tsv points.txt ", dir_.Listing());
  }
  // A folder that is not there is told before the map is made.
  const std::string missing = dir_.Path("gone/points-map.tsv");
  EXPECT_EQ(CannotWriteMessage("The folder " + dir_.Path("gone") + " does not exist."),
            MapRefusal(*table_, {250, 250, 1000}, missing.c_str(), DefaultResultFileSystem()));
}

TEST_F(SemivariogramMapRunTest, ACancelledMapKeepsThePreviousOne) {
  const std::string path = dir_.Path("points-map.tsv");
  WriteTextFile(path, kPrevious);
  std::atomic<bool> cancel{false};
  RunControl control;
  control.cancel = &cancel;
  // Cancelled during the pair work, and once the temporary file is made.
  control.progress = [&](const RunProgress&) { cancel = true; };
  MapRunResult result = RunSemivariogramMap(*table_, {250, 250, 1000}, path.c_str(), control);
  EXPECT_EQ(RunOutcome::kCancelled, result.outcome);
  EXPECT_EQ("The run was cancelled.", result.message.str());

  cancel = false;
  control.progress = nullptr;
  FakeResultFileSystem files;
  files.onCreateTemp = [&] { cancel = true; };
  result = RunSemivariogramMap(*table_, {250, 250, 1000}, path.c_str(), files, control);
  EXPECT_EQ(RunOutcome::kCancelled, result.outcome);
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("points-map.tsv points.txt ", dir_.Listing());
}

}  // namespace
