#include "analysis/fit/ResultFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultTable.h"
#include "analysis/run/FitTable.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/testing/TestTables.h"

namespace {

// 120 random points with two properties; the run's result is written, then
// read back as a plot window reads it.
class ResultFitsTest : public testing::Test {
 protected:
  void SetUp() override { Run(1, 25, run_, result_); }

  // The run of the points with coordinates in metres divided by `unit`, at
  // `interval` (in the same unit) up to 10 intervals, and its result read
  // back.
  void Run(double unit, float interval, Semivariogram& run, ResultTable& result) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::string points = "X Y Cu Zn\n";
    for (int i = 0; i < 120; ++i) {
      const double x = 500 * uniform(random), y = 400 * uniform(random);
      char line[128];
      std::snprintf(line, sizeof line, "%.2f %.2f %.3f %.3f\n", x, y,
                    std::sin(x / 80) + 0.3 * uniform(random), 40 + 10 * uniform(random));
      char scaled[128];
      std::snprintf(scaled, sizeof scaled, "%.9g %.9g", std::strtod(line, nullptr) / unit,
                    std::strtod(std::strchr(line, ' '), nullptr) / unit);
      points += scaled + std::string(std::strchr(std::strchr(line, ' ') + 1, ' '));
    }
    auto table = LoadPlanarTable(dir_, "points.txt", points, {2, 3});
    ASSERT_EQ(ComputeSemivariogram(*table, {interval, interval, 10 * interval}, run),
              SemivariogramStatus::kOk);
    WriteTextFile(dir_.Path("points.svg"),
                  Capture([&](std::FILE* out) { ASSERT_TRUE(WriteResultFile(out, run)); }));
    ASSERT_TRUE(result.Load(dir_.Path("points.svg").c_str()));
    ASSERT_EQ(result.rows(), 11);
  }

  ScratchDir dir_;
  Semivariogram run_;
  ResultTable result_;
};

TEST_F(ResultFitsTest, ClassesAndVarianceComeFromTheFile) {
  ASSERT_EQ(result_.layout().properties(), 2);
  for (int p = 0; p < 2; ++p) {
    const std::vector<VariogramClass> classes = ResultClasses(result_, p);
    ASSERT_EQ(classes.size(), 11u);
    for (int k = 0; k < 11; ++k) {
      EXPECT_EQ(classes[k].lag, 25.0 * k);
      EXPECT_EQ(classes[k].pairs, static_cast<double>(run_.Count(k)));
      const double semivariance = run_.Sum(k, p) / static_cast<double>(run_.Count(k)) / 2;
      EXPECT_NEAR(classes[k].semivariance, semivariance, 5e-9) << k;
    }
    // Eight decimals of the relative semivariance near 1.
    EXPECT_NEAR(ResultVariance(result_, p), run_.variances()[p], 2e-8 * run_.variances()[p]) << p;
  }
}

TEST_F(ResultFitsTest, EveryPropertyIsFittedInColumnOrder) {
  const std::vector<PropertyFit> fits = FitResultTable(result_, ModelChoice::kExponential);
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_EQ(fits[0].name, "Cu");
  EXPECT_EQ(fits[1].name, "Zn");
  for (int p = 0; p < 2; ++p) {
    const VariogramFit alone =
        FitVariogram(ResultClasses(result_, p), VariogramModelKind::kExponential);
    ASSERT_EQ(fits[p].fit.status, FitStatus::kOk);
    EXPECT_EQ(fits[p].fit.model.range, alone.model.range);
    EXPECT_EQ(fits[p].fit.wsse, alone.wsse);
    EXPECT_EQ(fits[p].variance, ResultVariance(result_, p));
  }
}

// Coordinates in kilometres and an interval of 0.025: the lags are written
// with their decimals and read back as they are, so the fit is the one in
// metres with the range in kilometres (it was a pure nugget when the lags
// were rounded to 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 and 0).
TEST_F(ResultFitsTest, LagsOfAFineIntervalKeepTheirDecimals) {
  Semivariogram run;
  ResultTable kilometres;
  Run(1000, 0.025f, run, kilometres);
  const std::vector<VariogramClass> classes = ResultClasses(kilometres, 0);
  for (int k = 0; k < 11; ++k) EXPECT_NEAR(classes[k].lag, 0.025 * k, 1e-12) << k;
  const std::vector<PropertyFit> inMetres = FitResultTable(result_, ModelChoice::kBest);
  const std::vector<PropertyFit> inKilometres = FitResultTable(kilometres, ModelChoice::kBest);
  ASSERT_EQ(inKilometres.size(), 2u);
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(inKilometres[p].fit.status, FitStatus::kOk);
    const std::vector<ModelTerm>& m = inMetres[p].fit.nested.terms;
    const std::vector<ModelTerm>& km = inKilometres[p].fit.nested.terms;
    ASSERT_EQ(km.size(), m.size()) << p;
    double sill = 0;
    for (const ModelTerm& term : m) sill += term.partialSill;
    for (size_t t = 0; t < m.size(); ++t) {
      SCOPED_TRACE(std::to_string(p) + " " + TermKindName(m[t].kind));
      EXPECT_EQ(km[t].kind, m[t].kind);
      EXPECT_NEAR(km[t].partialSill, m[t].partialSill, 1e-4 * sill);
      EXPECT_NEAR(km[t].range * 1000, m[t].range, 1e-4 * m[t].range);
      EXPECT_NEAR(km[t].kappa, m[t].kappa, 1e-4 * m[t].kappa);
    }
  }
}

TEST(ResultVarianceTest, NeedsAClassWithBothValues) {
  ScratchDir dir;
  ResultTable table;
  ASSERT_TRUE(
      table.Parse("Dis\tDensity\tV\tREL_Dis\tREL_V\t\n"
                  "     0\t0\t0.00000000\t0.00000000\t0.00000000\t\n"
                  "    10\t1\t2.00000000\t0.16666667\t0.00000000\t\n"));
  EXPECT_EQ(ResultVariance(table, 0), 0.0);
}

// A property with missing values is weighted by its own pairs (its N_
// column), the others by Density; the weights are worked out by hand from
// the file's columns.
TEST(ResultClassesTest, OwnPairCountsWeighAPropertyWithMissingValues) {
  ResultTable table;
  ASSERT_TRUE(table.Parse(
      "Dis\tDensity\tU\tV\tREL_Dis\tREL_U\tREL_V\tN_U\t\n"
      "     0\t0\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0\t\n"
      "    10\t1546\t2.00000000\t1.00000000\t0.10000000\t0.50000000\t0.25000000\t999\t\n"
      "    20\t2000\t3.00000000\t2.00000000\t0.20000000\t0.75000000\t0.50000000\t1200\t\n"));
  ASSERT_EQ(table.layout().properties(), 2);
  const std::vector<VariogramClass> u = ResultClasses(table, 0);
  const std::vector<VariogramClass> v = ResultClasses(table, 1);
  ASSERT_EQ(u.size(), 3u);
  EXPECT_EQ(u[1].pairs, 999);
  EXPECT_EQ(u[2].pairs, 1200);
  EXPECT_EQ(v[1].pairs, 1546);
  EXPECT_EQ(v[2].pairs, 2000);
  EXPECT_EQ(u[2].semivariance, 3.0);
  EXPECT_EQ(u[2].lag, 20.0);
}

// A run over a table with missing values writes N_ columns that the fit
// reads: the fit of a property equals the fit of its classes with the pairs
// counted by hand from the run.
TEST(ResultClassesTest, RunWithMissingValuesFitsByItsOwnPairs) {
  ScratchDir dir;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::string points = "X Y U V\n";
  for (int i = 0; i < 80; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "%.2f %.2f %s %.3f\n", 300 * unit(random), 300 * unit(random),
                  i % 3 == 0 ? "NA" : std::to_string(unit(random)).c_str(), unit(random));
    points += line;
  }
  auto data = LoadPlanarTable(dir, "points.txt", points, {2, 3});
  Semivariogram run;
  ASSERT_EQ(ComputeSemivariogram(*data, {30, 30, 300}, run), SemivariogramStatus::kOk);
  const std::string text = Capture([&](std::FILE* out) { ASSERT_TRUE(WriteResultFile(out, run)); });
  ResultTable table;
  ASSERT_TRUE(table.Parse(text));
  EXPECT_EQ(table.columns(), 8);
  EXPECT_EQ(table.Name(7), "N_U");
  EXPECT_EQ(table.layout().Pairs(0), 7);
  EXPECT_EQ(table.layout().Pairs(1), -1);
  const std::vector<VariogramClass> u = ResultClasses(table, 0);
  for (int k = 0; k < run.classes(); ++k) {
    EXPECT_EQ(u[k].pairs, static_cast<double>(run.ValuePairs(k, 0))) << k;
    EXPECT_EQ(ResultClasses(table, 1)[k].pairs, static_cast<double>(run.Count(k))) << k;
  }
  EXPECT_LT(u[3].pairs, ResultClasses(table, 1)[3].pairs);
}

TEST(FitTableTest, LinesOfFitsAndOfNone) {
  const VariogramModel model{VariogramModelKind::kExponential, 0.25, 1234.5678912, 100.0 / 3};
  PropertyFit fitted{"Zn", {FitStatus::kOk, model, 1e-7 / 3, NestedModelOf(model)}, 0};
  PropertyFit none{"pH", {FitStatus::kAllZero, {}, 0}, 0};
  EXPECT_EQ(FitTableLine(fitted),
            "Zn\texponential\t0.25\t1234.56789\t33.3333333\t100\t3.33333333e-08\t"
            "0.25 Nug + 1234.5678912 Exp(33.333333333333336)");
  EXPECT_EQ(FitTableLine(none), "pH\tnone");
  EXPECT_EQ(FitTableText({fitted, none}),
            "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE\tModelString\n" +
                FitTableLine(fitted) + "\n" + FitTableLine(none) + "\n");
}

}  // namespace
