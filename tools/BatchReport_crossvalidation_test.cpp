// dalk-batch --cv: its options, and the table it prints, against the
// cross-validation of the fits of the result file read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/kriging/CrossValidation.h"
#include "analysis/result/ResultTable.h"
#include "analysis/run/FitTable.h"
#include "analysis/input/PropertyPoints.h"
#include "analysis/input/RunPoints.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/TestTables.h"
#include "tools/BatchTestRun.h"
#include "tools/BatchOptions.h"
#include "tools/BatchRequest.h"

namespace {

// Takes the words as a list, by value, so putting the program name in front leaves the caller's
// list unchanged. Only the error text is returned; an empty one stands for success.
std::string ParseError(std::vector<const char*> words, BatchOptions& options) {
  words.insert(words.begin(), "dalk-batch");
  std::string error;
  ParseBatchOptions(static_cast<int>(words.size()), words.data(), options, error);
  return error;
}

TEST(BatchCrossValidationOptionsTest, CvGoesWithFitAndNeighboursWithCv) {
  BatchOptions options;
  EXPECT_EQ("", ParseError({"--fit", "best", "--cv", "a.txt"}, options));
  EXPECT_TRUE(options.crossValidate);
  EXPECT_EQ(0, options.cvNeighbours);
  options = BatchOptions();
  // --cv-neighbours comes before --cv, and --fit comes last, so whether options go together can
  // only be judged once all words are read.
  EXPECT_EQ("", ParseError({"--cv-neighbours=32", "--cv", "a.txt", "--fit", "exp"}, options));
  EXPECT_EQ(32, options.cvNeighbours);
  const struct {
    std::vector<const char*> words;
    const char* error;
  } cases[] = {
      {{"--cv", "a.txt"}, "--cv checks the fitted models and needs --fit"},
      {{"--fit", "sph", "--cv-neighbours", "8", "a.txt"},
       "--cv-neighbours chooses the points of --cv and needs it"},
      {{"--fit", "sph", "--cv", "--cv-neighbours", "0", "a.txt"},
       "--cv-neighbours needs a whole number of at least 1, not '0'"},
      {{"--fit", "sph", "--cv", "--cv-neighbours", "2.5", "a.txt"},
       "--cv-neighbours needs a whole number of at least 1, not '2.5'"},
      {{"--fit", "sph", "--cv", "a.txt", "--cv-neighbours"}, "--cv-neighbours needs a value"},
  };
  for (const auto& c : cases) {
    // Starts empty for each row; a --cv kept from the first row would supply what the second row
    // is meant to lack.
    BatchOptions rejected;
    EXPECT_EQ(c.error, ParseError(c.words, rejected)) << c.words.size();
  }
}

// Recomputes the expected table from the input file by calling the analysis functions directly, so
// a test can compare the program's whole standard output with it.
class BatchCrossValidationTest : public BatchFieldTest {
 protected:
  // The table dalk-batch should print for `file` (planar, every property
  // but X and Y chosen): the fits of its run's classes, each checked over
  // the points with a value.
  std::string ExpectedTable(const std::string& file, ModelChoice choice,
                            int neighbours) {
    auto points = LoadPlanarTable(dir_, "copy.txt", ReadTextFile(dir_.Path(file)), {});
    // Columns 0 and 1 hold the coordinates. Choosing all the others matches what the program does
    // without --props.
    for (int column = 2; column < points->GetCols(); ++column)
      points->SetSelect(column, CDataFile::kChosen);
    // Empty options give the default lags for this extent, so the result fits only runs without
    // --interval, --bandwidth, --max or --steps.
    const LagParameters lags = BatchLagParameters(BatchOptions(), points->GetHalfDiagonal());
    const std::vector<PropertyFit> fits = ReferenceFits(*points, lags, choice);
    std::vector<CrossValidationColumn> figures;
    const std::vector<PropertyPoints> properties = PropertyPointsOf(ReadRunPoints(*points));
    // fits[k] and properties[k] must describe the same property; both come from the same table and
    // its chosen columns.
    for (size_t k = 0; k < fits.size(); ++k) {
      const CrossValidation cv = CrossValidate(properties[k], fits[k].fit.model, neighbours);
      if (fits[k].fit.status == FitStatus::kOk && cv.status == CrossValidationStatus::kOk) {
        figures.push_back(cv.figures);
      } else {
        // The empty entry keeps the figures in step with the fits. Leaving it out would move the
        // figures of later properties up to the wrong row.
        figures.push_back(std::nullopt);
      }
    }
    return FitTableText(fits, figures).str();
  }

};

TEST_F(BatchCrossValidationTest, TableGainsTheFiveFigures) {
  for (int neighbours : {0, 6}) {
    SCOPED_TRACE(neighbours);
    // For 0, meaning all points, the option is left out, because the command line accepts only
    // counts of at least 1.
    const std::string option =
        neighbours > 0 ? " --cv-neighbours " + std::to_string(neighbours) : "";
    const BatchExit exit = Run("--planar --fit best --cv" + option + " field.txt");
    EXPECT_EQ(0, exit.status) << exit.err;
    EXPECT_EQ("", exit.err);
    const std::string table =
        ExpectedTable("field.txt", ModelChoice::kBest, neighbours);
    EXPECT_EQ("Output:field.svg\n" + table, exit.out);
    // CorPredRes is the last heading and Zn the first row. Together with the absence of "none",
    // this shows that the expected table really holds figures and that the comparison above is not
    // between two tables of refusals.
    EXPECT_NE(std::string::npos, table.find("\tCorPredRes\nZn\t")) << table;
    EXPECT_EQ(std::string::npos, table.find("none")) << table;
  }
}

// A missing value leaves that point out of its property's cross-validation
// only; a second point at the same place as another gives no
// cross-validation to the property that has both values, with the reason.
TEST_F(BatchCrossValidationTest, CoincidentPointsAreNoneWithTheReason) {
  std::string content = ReadTextFile(dir_.Path("field.txt"));
  // The dash is a missing Pb value, so the new point coincides with another for Zn but does not
  // count for Pb.
  content += "79 32 90.5 - 7.1\n";  // where the first point lies
  WriteTextFile(dir_.Path("twice.txt"), content);
  const BatchExit exit = Run("--planar --fit exp --cv twice.txt");
  // A refused cross-validation is only reported on standard error; the result is still written, so
  // the status stays 0.
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_NE(std::string::npos,
            exit.err.find("no cross-validation for Zn: 1 point lies where another point lies; "
                          "leave-one-out kriging needs distinct places\n"))
      << exit.err;
  EXPECT_EQ(std::string::npos, exit.err.find("for Pb")) << exit.err;
  const std::string table = ExpectedTable("twice.txt", ModelChoice::kExponential, 0);
  EXPECT_EQ("Output:twice.svg\n" + table, exit.out);
  // Five times "none" directly before the Pb row places them at the end of the Zn row, one for
  // each figure.
  EXPECT_NE(std::string::npos, table.find("\tnone\tnone\tnone\tnone\tnone\nPb\t")) << table;
}

TEST_F(BatchCrossValidationTest, WithoutFitIsAUsageError) {
  const BatchExit exit = Run("--planar --cv field.txt");
  // Status 2 marks a command line that was refused, as distinct from 1 for a run that wrote
  // nothing.
  EXPECT_EQ(2, exit.status);
  EXPECT_EQ("", exit.out);
  EXPECT_EQ("dalk-batch: --cv checks the fitted models and needs --fit\n", exit.err);
  // The refusal has to come before any result is written, so no output file may appear.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("field.svg")));
}

}  // namespace
