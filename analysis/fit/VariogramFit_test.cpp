#include "analysis/fit/VariogramFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kind = VariogramModelKind;

// Classes at lags 10, 20, ... 10 x count with pair counts that vary from
// class to class and the semivariances of `model`, plus a class at lag 0,
// which every fit leaves out.
std::vector<VariogramClass> ModelClasses(const VariogramModel& model, int count) {
  std::vector<VariogramClass> classes = {{0, 50, 123}};
  for (int k = 1; k <= count; ++k) {
    const double lag = 10.0 * k;
    classes.push_back({lag, 40.0 + 13 * (k % 5) + k, ModelValue(model, lag)});
  }
  return classes;
}

std::string Describe(const VariogramFit& fit) {
  return std::string(ModelName(fit.model.kind)) + " nugget " + std::to_string(fit.model.nugget) +
         " sill " + std::to_string(fit.model.partialSill) + " range " +
         std::to_string(fit.model.range) + " wsse " + std::to_string(fit.wsse);
}

// The WSSE of `model` summed in long double from the classes themselves:
// the value a fit must report in the data's units, at any magnitude.
long double ReferenceWsse(const std::vector<VariogramClass>& classes, const VariogramModel& model) {
  long double sum = 0;
  for (const VariogramClass& c : classes) {
    if (!(c.lag > 0) || !(c.pairs > 0)) continue;
    const long double weight = static_cast<long double>(c.pairs) / c.lag / c.lag;
    const long double r =
        static_cast<long double>(c.semivariance) - model.nugget -
        static_cast<long double>(model.partialSill) * ModelShape(model.kind, c.lag / model.range);
    sum += weight * r * r;
  }
  return sum;
}

// Every fit with status Ok: parameters within their constraints and finite.
void ExpectValid(const VariogramFit& fit, const std::string& name) {
  ASSERT_EQ(fit.status, FitStatus::kOk) << name;
  EXPECT_TRUE(std::isfinite(fit.model.nugget) && fit.model.nugget >= 0) << name;
  EXPECT_TRUE(std::isfinite(fit.model.partialSill) && fit.model.partialSill >= 0) << name;
  EXPECT_TRUE(std::isfinite(fit.model.range) && fit.model.range > 0) << name;
  EXPECT_TRUE(std::isfinite(fit.wsse) && fit.wsse >= 0) << name;
}

TEST(VariogramModelTest, ValuesAndPracticalRanges) {
  const double root3 = std::sqrt(3.0);
  struct Case {
    VariogramModel model;
    double h, value, practicalRange;
  } cases[] = {
      {{Kind::kSpherical, 1, 2, 100}, 0, 0, 100},
      {{Kind::kSpherical, 1, 2, 100}, 50, 1 + 2 * (0.75 - 0.0625), 100},
      {{Kind::kSpherical, 1, 2, 100}, 100, 3, 100},
      {{Kind::kSpherical, 1, 2, 100}, 250, 3, 100},
      {{Kind::kExponential, 0, 2, 10}, 10, 2 * (1 - std::exp(-1.0)), 30},
      {{Kind::kExponential, 0, 2, 10}, 30, 2 * (1 - std::exp(-3.0)), 30},
      {{Kind::kGaussian, 0.5, 1, 10}, 20, 0.5 + 1 - std::exp(-4.0), 10 * root3},
      {{Kind::kGaussian, 0.5, 1, 10}, -1, 0, 10 * root3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ModelValue(c.model, c.h), c.value, 1e-15) << ModelName(c.model.kind) << c.h;
    EXPECT_DOUBLE_EQ(PracticalRange(c.model), c.practicalRange) << ModelName(c.model.kind);
  }
  // At the practical range the models reach 95 % of their sill.
  EXPECT_NEAR(ModelShape(Kind::kExponential, 3), 0.95, 0.0011);
  EXPECT_NEAR(ModelShape(Kind::kGaussian, root3), 0.95, 0.0011);
}

// Data made from a model are fitted back to that model.
TEST(VariogramFitTest, RecoversTheModelThatMadeTheData) {
  struct Case {
    VariogramModel model;
    int classes;
  } cases[] = {
      {{Kind::kSpherical, 0, 5, 120}, 20},
      {{Kind::kSpherical, 2, 5, 120}, 20},
      // Beyond the largest lag the spherical still curves, so its range shows.
      {{Kind::kSpherical, 1, 5, 260}, 20},
      {{Kind::kExponential, 0, 3, 45}, 20},
      {{Kind::kExponential, 0.7, 3, 45}, 20},
      {{Kind::kGaussian, 0, 8, 70}, 20},
      {{Kind::kGaussian, 1.5, 8, 70}, 20},
      // Units far from 1 either way.
      {{Kind::kExponential, 3e-9, 2e-8, 45}, 20},
      {{Kind::kGaussian, 4e9, 3e10, 70}, 20},
      // As few classes as there are parameters.
      {{Kind::kExponential, 0.5, 1.5, 12}, 3},
  };
  for (const Case& c : cases) {
    const VariogramFit fit = FitVariogram(ModelClasses(c.model, c.classes), c.model.kind);
    const std::string name = Describe(fit);
    ExpectValid(fit, name);
    const double sill = c.model.nugget + c.model.partialSill;
    EXPECT_NEAR(fit.model.nugget, c.model.nugget,
                c.model.nugget > 0 ? 1e-6 * c.model.nugget : 1e-9 * sill)
        << name;
    EXPECT_NEAR(fit.model.partialSill, c.model.partialSill, 1e-6 * c.model.partialSill) << name;
    EXPECT_NEAR(fit.model.range, c.model.range, 1e-6 * c.model.range) << name;
  }
}

TEST(VariogramFitTest, TooFewClassesOrAllZeroGiveNoFit) {
  const std::vector<VariogramClass> zero = {{10, 5, 0}, {20, 5, 0}, {30, 5, 0}, {40, 5, 0}};
  struct Case {
    const char* name;
    std::vector<VariogramClass> classes;
    FitStatus status;
  } cases[] = {
      {"none", {}, FitStatus::kTooFewClasses},
      {"two", {{10, 5, 1}, {20, 5, 2}}, FitStatus::kTooFewClasses},
      // Lag 0, no pairs and a value that is not a number do not count.
      {"two usable",
       {{0, 5, 1},
        {10, 5, 1},
        {20, 0, 2},
        {30, 5, std::numeric_limits<double>::quiet_NaN()},
        {40, 5, 2}},
       FitStatus::kTooFewClasses},
      {"all zero", zero, FitStatus::kAllZero},
  };
  for (const Case& c : cases) {
    for (Kind kind : {Kind::kSpherical, Kind::kExponential, Kind::kGaussian}) {
      EXPECT_EQ(FitVariogram(c.classes, kind).status, c.status) << c.name;
    }
    EXPECT_EQ(FitBestVariogram(c.classes).status, c.status) << c.name;
  }
}

// Semivariances near the top of double's range that rise in a line: the
// partial sills of the spherical and exponential models would exceed it, so
// they give no fit; the gaussian fits, with a WSSE too large for a double,
// which is reported all the same.
TEST(VariogramFitTest, ParametersBeyondDoubleAreNoFit) {
  std::vector<VariogramClass> classes;
  for (int k = 1; k <= 15; ++k) classes.push_back({10.0 * k, 100, 1e306 * k});
  EXPECT_EQ(FitVariogram(classes, Kind::kSpherical).status, FitStatus::kOverflow);
  EXPECT_EQ(FitVariogram(classes, Kind::kExponential).status, FitStatus::kOverflow);
  const VariogramFit best = FitBestVariogram(classes);
  ASSERT_EQ(best.status, FitStatus::kOk);
  EXPECT_EQ(best.model.kind, Kind::kGaussian);
  EXPECT_TRUE(std::isfinite(best.model.nugget) && std::isfinite(best.model.partialSill) &&
              std::isfinite(best.model.range));
  const long double wsse = ReferenceWsse(classes, best.model);
  EXPECT_GT(wsse, std::numeric_limits<double>::max());
  EXPECT_NEAR(best.wsse / wsse, 1, 1e-9) << best.wsse << " " << wsse;
}

TEST(VariogramFitTest, PureNuggetIsAFlatModel) {
  std::vector<VariogramClass> classes;
  for (int k = 1; k <= 12; ++k) classes.push_back({25.0 * k, 30.0 + k, 4.0});
  for (Kind kind : {Kind::kSpherical, Kind::kExponential, Kind::kGaussian}) {
    const VariogramFit fit = FitVariogram(classes, kind);
    ExpectValid(fit, Describe(fit));
    EXPECT_NEAR(fit.model.nugget, 4.0, 1e-9) << Describe(fit);
    EXPECT_LE(fit.model.partialSill, 1e-9) << Describe(fit);
    EXPECT_LE(fit.wsse, 1e-20) << Describe(fit);
  }
}

// Semivariances that rise in a straight line with no sill in reach: the
// range runs to the end of the search and the curve follows the line.
TEST(VariogramFitTest, LinearRiseWithoutSillFollowsTheLine) {
  std::vector<VariogramClass> classes;
  for (int k = 1; k <= 15; ++k) classes.push_back({20.0 * k, 100, 0.5 + 0.01 * 20 * k});
  for (Kind kind : {Kind::kSpherical, Kind::kExponential}) {
    const VariogramFit fit = FitVariogram(classes, kind);
    ExpectValid(fit, Describe(fit));
    EXPECT_GE(fit.model.range, 0.99 * kRangeBeyondLargestLag * 300) << Describe(fit);
    for (const VariogramClass& c : classes) {
      EXPECT_NEAR(ModelValue(fit.model, c.lag), c.semivariance, 2e-3 * c.semivariance)
          << Describe(fit) << " at " << c.lag;
    }
  }
  // A gaussian cannot rise in a line; it still gives a valid fit, better
  // than the flat one.
  const VariogramFit gaussian = FitVariogram(classes, Kind::kGaussian);
  ExpectValid(gaussian, Describe(gaussian));
  EXPECT_LT(gaussian.wsse, FitSillsForRange(classes, Kind::kGaussian, 1).wsse);
}

// Two nested structures, a short one (range 12) and a long one (range 200):
// a single spherical model has a local minimum of the WSSE near range 17 and
// the global one near 185. A local fit started in the first basin stays
// there; this fit finds the global one.
TEST(VariogramFitTest, TwoStructuresDoNotTrapTheFit) {
  std::vector<VariogramClass> classes;
  const VariogramModel shortRange{Kind::kSpherical, 0, 1, 12};
  const VariogramModel longRange{Kind::kSpherical, 0, 1, 200};
  for (int k = 1; k <= 50; ++k) {
    const double lag = 10.0 * k;
    classes.push_back({lag, 100, ModelValue(shortRange, lag) + ModelValue(longRange, lag)});
  }
  auto wsse = [&](double range) { return FitSillsForRange(classes, Kind::kSpherical, range).wsse; };

  // A local search from a poor start: ranges 15, then 1 % steps downhill.
  double local = 15;
  for (double step : {1.01, 1 / 1.01}) {
    while (wsse(local * step) < wsse(local)) local *= step;
  }
  ASSERT_LT(local, 30);

  // The best of a scan at 20,000 ranges over the whole bracket.
  Wsse scanned = wsse(1);
  for (int i = 1; i <= 20000; ++i)
    scanned = std::min(scanned, wsse(std::pow(50000.0, i / 20000.0)));

  const VariogramFit fit = FitVariogram(classes, Kind::kSpherical);
  ExpectValid(fit, Describe(fit));
  EXPECT_LE(fit.wsse, scanned * (1 + 1e-9)) << Describe(fit);
  EXPECT_LT(fit.wsse, wsse(local) / 100) << Describe(fit) << " local range " << local;
  EXPECT_NEAR(fit.model.range, 185.1, 0.5) << Describe(fit);
}

TEST(VariogramFitTest, BestFitTakesTheSmallestError) {
  for (Kind kind : {Kind::kSpherical, Kind::kExponential, Kind::kGaussian}) {
    const std::vector<VariogramClass> classes = ModelClasses({kind, 1, 4, 60}, 25);
    const VariogramFit best = FitBestVariogram(classes);
    ASSERT_EQ(best.status, FitStatus::kOk);
    EXPECT_EQ(best.model.kind, kind);
    for (Kind other : {Kind::kSpherical, Kind::kExponential, Kind::kGaussian}) {
      EXPECT_LE(best.wsse, FitVariogram(classes, other).wsse) << ModelName(other);
    }
  }
}

// The same data at any magnitude gives the same model: the range alone, the
// sills and the WSSE scaled by the data's scale and its square, up to
// semivariances near 5e307 (a run accepts values up to about 4.7e153, whose
// semivariances reach 4.4e307). A scale that is a power of two changes no
// bit of the scaled problem, so the parameters scale exactly; other scales
// change the data in their last bits, and the range search ends within
// 1e-7 of the same range. The WSSE is finite at every scale, its true value
// in the data's units also where that passes the range of a double (from
// values of about 1e77) or falls below its normal numbers (semivariances
// near 1e-200), and Best Fit tells the models apart there.
TEST(VariogramFitTest, TheFitIsScaleInvariant) {
  std::vector<VariogramClass> base = ModelClasses({Kind::kExponential, 0.5, 4, 60}, 25);
  for (size_t k = 0; k < base.size(); ++k)
    base[k].semivariance *= 1 + 0.05 * std::sin(3.0 * static_cast<double>(k));
  // The largest semivariance the fit uses (the class at lag 0 is left out).
  double largest = 0;
  for (const VariogramClass& c : base) {
    if (c.lag > 0) largest = std::max(largest, c.semivariance);
  }
  ASSERT_LT(largest, 5);
  const struct {
    double scale;
    bool exact;
  } scales[] = {{1e-200, false}, {0x1p-1000, true}, {1e-100, false}, {0x1p-330, true},
                {1e78, false},   {1e100, false},    {0x1p400, true}, {1e150, false},
                {1e300, false},  {1e306, false},    {1e307, false},  {0x1p1000, true},
                {0x1p1020, true}};
  for (const auto& [scale, exact] : scales) {
    std::vector<VariogramClass> classes = base;
    for (VariogramClass& c : classes) c.semivariance *= scale;
    for (const bool best : {false, true}) {
      for (Kind kind : {Kind::kSpherical, Kind::kExponential, Kind::kGaussian}) {
        if (best && kind != Kind::kSpherical) continue;
        const VariogramFit plain = best ? FitBestVariogram(base) : FitVariogram(base, kind);
        const VariogramFit fit = best ? FitBestVariogram(classes) : FitVariogram(classes, kind);
        const std::string name = std::string(best ? "best " : ModelName(kind)) + " at " +
                                 std::to_string(std::log10(scale));
        ExpectValid(fit, name);
        EXPECT_EQ(fit.model.kind, plain.model.kind) << name;
        if (exact) {
          EXPECT_EQ(fit.model.range, plain.model.range) << name;
          EXPECT_EQ(fit.model.nugget / scale, plain.model.nugget) << name;
          EXPECT_EQ(fit.model.partialSill / scale, plain.model.partialSill) << name;
        } else {
          EXPECT_NEAR(fit.model.range, plain.model.range, 1e-7 * plain.model.range) << name;
          const double sill = plain.model.nugget + plain.model.partialSill;
          EXPECT_NEAR(fit.model.nugget / scale, plain.model.nugget, 1e-7 * sill) << name;
          EXPECT_NEAR(fit.model.partialSill / scale, plain.model.partialSill, 1e-7 * sill) << name;
        }
        const long double wsse = plain.wsse * scale * scale;
        EXPECT_NEAR(fit.wsse / wsse, 1, exact ? 1e-12 : 1e-7) << name << ": " << fit.wsse;
        EXPECT_NEAR(fit.wsse / ReferenceWsse(classes, fit.model), 1, 1e-12) << name;
      }
    }
  }
}

TEST(VariogramFitTest, ErrorIsWeightedByPairsOverSquaredLag) {
  const VariogramModel model{Kind::kSpherical, 1, 2, 100};
  // Residuals 0.5 at lag 10 (weight 40 / 100) and -1 at lag 200 (4 / 40000);
  // the lag-0 class and the class without pairs do not count.
  const std::vector<VariogramClass> classes = {
      {0, 9, 7}, {10, 40, ModelValue(model, 10) + 0.5}, {50, 0, 9}, {200, 4, 2}};
  EXPECT_DOUBLE_EQ(WeightedSquaredError(classes, model), 0.4 * 0.25 + 1e-4);
}

}  // namespace
