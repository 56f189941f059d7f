#include "analysis/fit/FitSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/fit/ModelString.h"

namespace {

VariogramFit NestedFitOf(const std::string& text) {
  VariogramFit fit;
  fit.status = FitStatus::kOk;
  fit.simple = false;
  std::string error;
  EXPECT_TRUE(ParseModelString(text, fit.nested, error)) << error;
  return fit;
}

// A simple fit sums up as its VariogramModel always did.
TEST(FitSummaryTest, SimpleFitsKeepTheirNumbers) {
  VariogramFit fit;
  fit.status = FitStatus::kOk;
  fit.model = {VariogramModelKind::kExponential, 0.5, 2, 100};
  fit.nested = NestedModelOf(fit.model);
  const FitSummary s = SummariseFit(fit);
  EXPECT_EQ(s.model, "exponential");
  EXPECT_EQ(s.nugget, 0.5);
  EXPECT_EQ(s.partialSill, 2);
  EXPECT_EQ(s.range, 100);
  EXPECT_EQ(s.practicalRange, 300);
}

// The others: their names, the sums of their sills, the longest range and
// where they reach 95 % of their rise (worked out by hand for the
// exponential shape of Mat with kappa 0.5: -ln 0.05 times the range).
TEST(FitSummaryTest, NestedAndNewKinds) {
  const struct {
    const char* text;
    const char* model;
    double nugget, partialSill, range, practicalRange;
  } cases[] = {
      {"0.5 Nug + 2 Mat(100, kappa=0.5)", "matern", 0.5, 2, 100, -std::log(0.05) * 100},
      {"1 Nug + 2 Sph(40) + 3 Sph(250)", "spherical+spherical", 1, 5, 250, 250},
      {"2 Exp(30) + 3 Sph(250)", "exponential+spherical", 0, 5, 250, NAN},
      {"0.3 Nug + 0.02 Pow(1.5)", "power", 0.3, 0.02, 1.5, NAN},
      {"0.1 Nug + 1 Ste(20, kappa=3)", "stein", 0.1, 1, 20, NAN},
      {"1 Hol(10)", "hole", 0, 1, 10, NAN},
      // A structure whose partial sill came out 0 takes no part: this is
      // the spherical model alone.
      {"0 Exp(55) + 108 Sph(183)", "exponential+spherical", 0, 108, 183, 183},
  };
  for (const auto& c : cases) {
    const VariogramFit fit = NestedFitOf(c.text);
    const FitSummary s = SummariseFit(fit);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(s.model, c.model);
    EXPECT_DOUBLE_EQ(s.nugget, c.nugget);
    EXPECT_DOUBLE_EQ(s.partialSill, c.partialSill);
    EXPECT_DOUBLE_EQ(s.range, c.range);
    if (!std::isnan(c.practicalRange)) {
      EXPECT_NEAR(s.practicalRange, c.practicalRange, 1e-9 * c.practicalRange);
    }
    if (std::string(c.model) == "power") {
      EXPECT_TRUE(std::isnan(s.practicalRange));
      continue;
    }
    if (s.practicalRange == s.range) {
      // Where it reaches its sill, and not before.
      const double sill = s.nugget + s.partialSill;
      EXPECT_EQ(NestedValueAt(fit.nested, s.practicalRange), sill);
      EXPECT_LT(NestedValueAt(fit.nested, 0.99 * s.practicalRange), sill);
      continue;
    }
    // Wherever it lies, it is the first lag where the model reaches 95 %.
    const double target = s.nugget + 0.95 * s.partialSill;
    EXPECT_NEAR(NestedValueAt(fit.nested, s.practicalRange), target, 1e-9 * target);
    for (double share : {0.5, 0.9, 0.99}) {
      EXPECT_LT(NestedValueAt(fit.nested, share * s.practicalRange), target) << share;
    }
  }
}

}  // namespace
