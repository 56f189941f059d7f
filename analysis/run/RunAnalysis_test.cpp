#include "analysis/testing/RunToFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/TestTables.h"

namespace {

const char kPrevious[] = "the previous result\n";

class RunAnalysisTest : public testing::Test {
 protected:
  void SetUp() override { table_ = LoadPlanarTable(dir_, "example.txt", kWorkedExample, {2}); }

  std::string ExpectedResult() const {
    return Capture([&](std::FILE* out) {
      WriteReferenceSemivariogram(*table_, {10, 10, 40}, out);
    });
  }

  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
};

TEST_F(RunAnalysisTest, WritesResultAndReportsPath) {
  const std::string path = dir_.Path("example.svg");
  WriteTextFile(path, kPrevious);
  const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str());
  EXPECT_EQ(RunOutcome::kWritten, result.outcome);
  EXPECT_EQ(CString(("Output:" + path).c_str()), result.message);
  EXPECT_EQ(result.message, result.Text());  // nothing was left out
  EXPECT_EQ(ExpectedResult(), ReadTextFile(path));
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

// A name with NUL bytes is written with '?' for them: the header keeps as
// many fields as the rows, and reads back with the names as written.
TEST_F(RunAnalysisTest, NulBytesInNamesAreWrittenAsQuestionMarks) {
  using namespace std::string_literals;
  auto named =
      LoadPlanarTable(dir_, "named.txt", "X Y \0 A\0\0B\n0 0 1 5\n10 0 3 6\n30 0 7 9\n"s, {2, 3});
  const std::string path = dir_.Path("named.svg");
  ASSERT_EQ(RunOutcome::kWritten, RunToFile(*named, {10, 10, 40}, path.c_str()).outcome);
  const std::string written = ReadTextFile(path);
  EXPECT_EQ("Dis\tDensity\t?\tA??B\tREL_Dis\tREL_?\tREL_A??B\t\n",
            written.substr(0, written.find('\n') + 1));
  EXPECT_EQ(Capture([&](std::FILE* out) {
              WriteReferenceSemivariogram(*named, {10, 10, 40}, out);
            }),
            written);
  CDataFile back;
  ASSERT_EQ(5, back.Load(path.c_str()));
  ASSERT_EQ(7, back.GetCols());
  EXPECT_EQ("A??B", back.GetName(3).str());
  EXPECT_EQ("REL_?", back.GetName(5).str());
}

TEST_F(RunAnalysisTest, TellsWhatMissingCellsLeftOut) {
  auto gaps = LoadPlanarTable(dir_, "gaps.txt", std::string(kWorkedExample) + "20 0 NA\n\n", {2});
  const std::string path = dir_.Path("gaps.svg");
  const RunReport result = RunToFile(*gaps, {10, 10, 40}, path.c_str());
  EXPECT_EQ(RunOutcome::kWritten, result.outcome);
  EXPECT_EQ(CString(("Output:" + path).c_str()), result.message);
  const std::string leftOut =
      "Cells that hold no number were left out: 1 point with a missing coordinate and 1 value "
      "of V. The first is on line 5, column V: \"NA\".";
  EXPECT_EQ(leftOut, result.leftOut.str());
  EXPECT_EQ("Output:" + path + "\n\n" + leftOut, result.Text().str());
}

TEST_F(RunAnalysisTest, RefusalsLeaveResultFileAsItWas) {
  auto unchosen = LoadPlanarTable(dir_, "unchosen.txt", kWorkedExample, {});
  auto huge = LoadPlanarTable(dir_, "huge.txt", "X Y V\n0 0 1e160\n10 0 -1e160\n30 0 0\n", {2});
  struct Case {
    const CDataFile* table;
    float interval;
    float maxDistance;
    RunOutcome outcome;
    const char* message;
  } cases[] = {
      {unchosen.get(), 10, 40, RunOutcome::kNoProperty, "No property chosen currently!"},
      {table_.get(), 0, 40, RunOutcome::kRefused,
       "The semivariogram interval is 0, so no lag class can be formed. Enter an interval "
       "greater than 0."},
      {table_.get(), 1e-30f, 1e14f, RunOutcome::kRefused,
       "Too many lag classes: the maximum distance divided by the interval gives more than "
       "2147483646 classes. Enter a larger interval or a smaller maximum distance."},
      // The defaults of an extent beyond the range of a float.
      {table_.get(), HUGE_VALF, HUGE_VALF, RunOutcome::kRefused,
       "The points' extent is too large for the default lag parameters. Enter an interval."},
      {table_.get(), 10, std::nanf(""), RunOutcome::kRefused,
       "The points' extent is too large for the default lag parameters. Enter an interval."},
      {table_.get(), -1, 40, RunOutcome::kRefused,
       "The lag parameters must be finite numbers that are not negative."},
      // Three numbers of V, at most 1e160: the squares would pass 1e320.
      {huge.get(), 10, 40, RunOutcome::kRefused,
       "The values of column V reach 1e+160 in magnitude: summed, their squared differences "
       "could pass the range of a double. Values up to 2.73e+153 in magnitude can be used; "
       "rescale the column, for example into other units."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string existing = dir_.Path("existing.svg");
    WriteTextFile(existing, kPrevious);
    RunReport result =
        RunToFile(*c.table, {c.interval, c.interval, c.maxDistance}, existing.c_str());
    EXPECT_EQ(c.outcome, result.outcome);
    EXPECT_EQ(CString(c.message), result.message);
    EXPECT_EQ(kPrevious, ReadTextFile(existing));

    // No result file is created either.
    std::filesystem::remove(existing);
    result = RunToFile(*c.table, {c.interval, c.interval, c.maxDistance}, existing.c_str());
    EXPECT_EQ(c.outcome, result.outcome);
    EXPECT_EQ("example.txt huge.txt unchosen.txt ", dir_.Listing());
  }
}

TEST_F(RunAnalysisTest, UnwritablePathsWriteNothing) {
  std::filesystem::create_directory(dir_.Path("taken.svg"));
  WriteTextFile(dir_.Path("taken.svg/inside"), kPrevious);
  const std::pair<std::string, std::string> cases[] = {
      {dir_.Path("missing/example.svg"), "The folder " + dir_.Path("missing") + " does not exist."},
      {dir_.Path("taken.svg"), dir_.Path("taken.svg") + " is a folder."}};
  for (const auto& [path, reason] : cases) {
    const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str());
    EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome) << path;
    EXPECT_EQ("Can Not Generate Output File\n" + reason, result.message.str()) << path;
  }
  EXPECT_EQ("example.txt taken.svg ", dir_.Listing());
  EXPECT_EQ(kPrevious, ReadTextFile(dir_.Path("taken.svg/inside")));
}

TEST_F(RunAnalysisTest, FailedWritesKeepPreviousResult) {
  using Fault = FakeResultFileSystem::Fault;
  const std::pair<Fault, std::string> faults[] = {
      {Fault::kBufferedWrite, "could not be written: No space left on device."},
      {Fault::kWrite, "could not be written: No space left on device."},
      {Fault::kClose, "could not be written: Input/output error."},
      {Fault::kRename, "could not be put in place: Invalid cross-device link."}};
  const std::string path = dir_.Path("example.svg");
  for (const auto& [fault, reason] : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    WriteTextFile(path, kPrevious);
    FakeResultFileSystem files(fault);
    const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str(), &files);
    EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome);
    EXPECT_EQ("Can Not Generate Output File\nThe result " + reason, result.message.str());
    EXPECT_EQ(kPrevious, ReadTextFile(path));
    EXPECT_EQ("example.svg example.txt ", dir_.Listing());
  }
}

}  // namespace
