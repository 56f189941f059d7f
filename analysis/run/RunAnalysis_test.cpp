/*
 * Runs whole analyses against real files in a scratch folder and checks three things after each:
 * the outcome and message reported, the bytes of the result file, and the names left in the
 * folder. Expected results come from a separate reference writer, so the output is compared byte
 * for byte with an independent computation. The fixture loads one table before each test, and its
 * input file stays in the folder, which is why it appears in the expected listings. Failure cases
 * plant an earlier result first and require it to survive. The last test feeds a written result
 * back in and compares the models fitted to it.
 */
#include "analysis/run/RunAnalysis.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/result/ResultTable.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/TestTables.h"

namespace {

// Text that differs from a real result, so finding it after a run shows the file was not replaced.
const char kPrevious[] = "the previous result\n";

class RunAnalysisTest : public testing::Test {
 protected:
  void SetUp() override { table_ = LoadPlanarTable(dir_, "example.txt", kWorkedExample, {2}); }

  // Builds the expected text from table_ with lags {10, 10, 40}; a test comparing against it must
  // run with the same three numbers.
  std::string ExpectedResult() const {
    return Capture([&](std::FILE* out) {
      WriteReferenceSemivariogram(*table_, {10, 10, 40}, out);
    });
  }

  // Declared before table_, so it is destroyed after it: the folder outlives the table loaded from
  // it.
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
  // The listing has to match exactly, so a temporary file left beside the result would fail here.
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

// A name with NUL bytes is written with '?' for them: the header keeps as
// many fields as the rows, and reads back with the names as written.
TEST_F(RunAnalysisTest, NulBytesInNamesAreWrittenAsQuestionMarks) {
  using namespace std::string_literals;
  // The s suffix makes a std::string that keeps the NUL bytes; as a plain literal converted to a
  // string, the text would end at the first one. Columns count from 0, so {2, 3} picks the two
  // names containing NULs.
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
  // The limit in the expected message agrees with three points forming six ordered pairs: two
  // values of 2.73e153 with opposite signs differ by 5.46e153, whose square is about 2.98e307, and
  // six of those make 1.79e308, just below the largest double.
  auto huge = LoadPlanarTable(dir_, "huge.txt", "X Y V\n0 0 1e160\n10 0 -1e160\n30 0 0\n", {2});
  // One refused request and its exact message. The interval also serves as the first lag
  // parameter. Infinite and NaN parameters share the message about the extent, while a negative
  // one has its own, so the cases pin down which check answers.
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
    // The second pass starts with no result file, since the first could not tell a file left alone
    // from one never opened. The listing may then hold only the three input tables.
    result = RunToFile(*c.table, {c.interval, c.interval, c.maxDistance}, existing.c_str());
    EXPECT_EQ(c.outcome, result.outcome);
    EXPECT_EQ("example.txt huge.txt unchosen.txt ", dir_.Listing());
  }
}

TEST_F(RunAnalysisTest, UnwritablePathsWriteNothing) {
  std::filesystem::create_directory(dir_.Path("taken.svg"));
  // The file inside makes the folder non-empty, so a plain remove could not delete it, and its
  // text shows that the contents were left alone.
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
  // Each fault strikes a different step between writing and renaming. The endings are the C
  // library's texts for ENOSPC, EIO and EXDEV, so they depend on the platform's wording.
  const std::pair<Fault, std::string> faults[] = {
      {Fault::kBufferedWrite, "could not be written: No space left on device."},
      {Fault::kWrite, "could not be written: No space left on device."},
      {Fault::kClose, "could not be written: Input/output error."},
      {Fault::kRename, "could not be put in place: Invalid cross-device link."}};
  const std::string path = dir_.Path("example.svg");
  for (const auto& [fault, reason] : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Restored each round, so every fault starts from the same earlier result.
    WriteTextFile(path, kPrevious);
    FakeResultFileSystem files(fault);
    const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str(), &files);
    EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome);
    EXPECT_EQ("Can Not Generate Output File\nThe result " + reason, result.message.str());
    EXPECT_EQ(kPrevious, ReadTextFile(path));
    EXPECT_EQ("example.svg example.txt ", dir_.Listing());
  }
}

// A result read back is fitted to the numbers of its file, rounded to eight
// decimals, unless the run that wrote it is given: then to the run's own,
// which give the fit of the same values in any unit. Values of about 3e-4
// have semivariances of about 5e-8, one digit in the file: enough
// to move the fit.
TEST_F(RunAnalysisTest, AResultIsFittedToTheRunsOwnNumbersWhereTheRunIsGiven) {
  // The fixed seed repeats the same points on each run with a given standard library; the
  // distribution's algorithm may differ between libraries.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::string small = "X Y V\n", large = small;
  for (int i = 0; i < 200; ++i) {
    const double x = 1000 * unit(random), y = 800 * unit(random);
    const double v = std::sin(x / 150) + std::cos(y / 120) + 0.2 * unit(random);
    char line[96];
    // 17 significant digits let a double be read back exactly, so the two tables differ only in
    // the factor 3e-4 on V, apart from the last-digit rounding of that product.
    std::snprintf(line, sizeof line, "%.3f %.3f %.17g\n", x, y, v * 3e-4);
    small += line;
    std::snprintf(line, sizeof line, "%.3f %.3f %.17g\n", x, y, v);
    large += line;
  }
  const LagParameters lags{60, 60, 600};
  // Writes a result for the points, loads it back and fits it, with or without the run that made
  // it. The fit must equal the one obtained by calling the fitting function directly on the same
  // source, which shows which numbers were used.
  const auto fitsOf = [&](const std::string& points, bool runGiven) {
    auto table = LoadPlanarTable(dir_, "points.txt", points, {2});
    RunRequest run;
    run.table = table.get();
    run.lags = lags;
    run.resultPath = dir_.Path("points.svg").c_str();
    RunReport written = RunAnalysis(run);
    EXPECT_EQ(RunOutcome::kWritten, written.outcome) << written.message.str();
    ResultTable file;
    EXPECT_TRUE(file.Load(run.resultPath));
    RunRequest fit;
    fit.result = &file;
    fit.fit = ModelChoice::kBest;
    std::vector<PropertyFit> expected = FitResultTable(file, ModelChoice::kBest);
    if (runGiven) {
      // The semivariogram is moved out of the report, so from here on it is read only through
      // fit.resultAsRun.
      fit.resultAsRun =
          std::make_shared<const Semivariogram>(std::move(written.semivariograms.front()));
      expected = FitSemivariogram(*fit.resultAsRun, ModelChoice::kBest);
    }
    const std::vector<PropertyFit> fits = RunAnalysis(fit).fits;
    EXPECT_EQ(1u, fits.size());
    EXPECT_EQ(1u, expected.size());
    // ASSERT macros cannot be used in a lambda that returns a value, so this check guards the
    // indexing below.
    if (fits.size() != 1 || expected.size() != 1) return VariogramFit();
    EXPECT_EQ(expected[0].name, fits[0].name);
    EXPECT_EQ(expected[0].variance, fits[0].variance);
    EXPECT_EQ(expected[0].fit.model.range, fits[0].fit.model.range);
    EXPECT_EQ(expected[0].fit.model.partialSill, fits[0].fit.model.partialSill);
    return fits[0].fit;
  };
  const VariogramFit fromFile = fitsOf(small, false);
  const VariogramFit fromRun = fitsOf(small, true);
  const VariogramFit unscaled = fitsOf(large, true);
  ASSERT_EQ(FitStatus::kOk, fromRun.status);
  ASSERT_EQ(FitStatus::kOk, unscaled.status);
  EXPECT_EQ(unscaled.model.kind, fromRun.model.kind);
  EXPECT_NEAR(unscaled.model.range, fromRun.model.range, 1e-6 * unscaled.model.range);
  // Semivariances are in squared units of V: scaling V by 3e-4 scales the sill by 9e-8 and leaves
  // the range alone.
  EXPECT_NEAR(unscaled.model.partialSill * 9e-8, fromRun.model.partialSill,
              1e-6 * fromRun.model.partialSill);
  ASSERT_EQ(FitStatus::kOk, fromFile.status);
  // Shows that the choice of source matters. A semivariance of 5.4e-8 is stored as 0.00000005,
  // about 7% less, and such rounding must move the range by more than 1%; otherwise the
  // comparisons above could pass with either source.
  EXPECT_GT(std::fabs(fromFile.model.range - fromRun.model.range), 0.01 * fromRun.model.range)
      << fromFile.model.range << " m from the file, " << fromRun.model.range << " m from the run";
}

}  // namespace
