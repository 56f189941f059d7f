/*
 * Checks the term shapes, the anisotropic distance, the sums and the conversion of fitted models
 * against values worked out separately from the code under test. Comparisons are exact where the
 * result must not depend on rounding, as at the origin or at azimuth 90, and use a small tolerance
 * elsewhere.
 */
#include "analysis/fit/NestedModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// `expected` includes the partial sill, since it is compared with TermValue and not with
// TermShape: Pow with s = 0.5 and exponent 2 at h = 3 gives 0.5 x 9 = 4.5.
struct ShapeCase {
  ModelTerm term;
  double h;
  double expected;  // worked out from the kind's formula by hand
};

TEST(NestedModelTest, EveryKindAgainstItsFormula) {
  const double e = std::numbers::e;
  // The nugget case leaves its range at 0, which makes h / range infinite; its shape does not
  // depend on x, so the result is still the partial sill.
  const ShapeCase cases[] = {
      {{TermKind::kNugget, 2.0}, 1e-9, 2.0},
      {{TermKind::kSpherical, 1.0, 100}, 50, 1.5 * 0.5 - 0.5 * 0.125},
      {{TermKind::kSpherical, 1.0, 100}, 150, 1.0},
      {{TermKind::kExponential, 3.0, 10}, 10, 3 * (1 - 1 / e)},
      {{TermKind::kGaussian, 1.0, 10}, 20, 1 - std::exp(-4.0)},
      // Matern with kappa 0.5 is the exponential, with 1.5 it is
      // 1 - (1 + x) exp(-x).
      {{TermKind::kMatern, 1.0, 10, 0.5}, 25, 1 - std::exp(-2.5)},
      {{TermKind::kMatern, 2.0, 10, 1.5}, 25, 2 * (1 - 3.5 * std::exp(-2.5))},
      // Stein's form stretches the distance by 2 sqrt(kappa).
      {{TermKind::kStein, 1.0, 10, 0.5}, 25, 1 - std::exp(-2.5 * std::sqrt(2.0))},
      {{TermKind::kStein, 1.0, 10, 1.5}, 5, 1 - (1 + std::sqrt(6.0) * 0.5) * std::exp(-std::sqrt(6.0) * 0.5)},
      {{TermKind::kPower, 0.5, 2}, 3, 4.5},
      {{TermKind::kPower, 1.0, 1}, 7, 7},
      {{TermKind::kHole, 1.0, 10}, 10 * std::numbers::pi, 1.0},
      {{TermKind::kHole, 1.0, 10}, 5, 1 - std::sin(0.5) / 0.5},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(TermKindName(c.term.kind) + std::string(" at ") + std::to_string(c.h));
    // The relative part of the tolerance follows the size of the value; the absolute part keeps it
    // above 0 for expected values near 0.
    EXPECT_NEAR(TermValue(c.term, c.h, 0), c.expected, 1e-13 * std::fabs(c.expected) + 1e-15);
    EXPECT_EQ(TermValue(c.term, 0, 0), 0.0);
  }
}

// Tiny x with a large kappa takes x^k to 0 while K_k overflows, which is the NaN branch of Matern.
// A NaN that got out would fail both comparisons, so these bounds catch it too.
TEST(NestedModelTest, MaternStaysWithinZeroAndOneAtTheExtremes) {
  for (double kappa : {0.1, 0.5, 2.0, 10.0, 100.0}) {
    for (double x : {1e-300, 1e-40, 1e-10, 1e-3, 1.0, 50.0, 700.0, 1e6}) {
      const double shape = TermShape({TermKind::kMatern, 1.0, 1.0, kappa}, x);
      EXPECT_GE(shape, 0.0) << kappa << " " << x;
      EXPECT_LE(shape, 1.0) << kappa << " " << x;
    }
  }
}

TEST(NestedModelTest, AnisotropyStretchesAcrossTheMajorAxis) {
  // Major axis at 30 degrees: a lag of 100 along it is the isotropic lag of
  // 100; a lag of 50 across it (ratio 0.5) too.
  ModelTerm term{TermKind::kSpherical, 1.0, 200};
  // Half the range, so x = 0.5 and the shape is 0.75 - 0.0625 = 0.6875. The ratio is still 1 here,
  // which makes the direction irrelevant.
  const double isotropic = TermValue(term, 100, 0);
  term.azimuth = 30;
  term.ratio = 0.5;
  const double p = 30 * std::numbers::pi / 180;
  EXPECT_NEAR(TermValue(term, 100 * std::sin(p), 100 * std::cos(p)), isotropic, 1e-15);
  // This lag is perpendicular to the major axis: u cancels to 0 and v is -50 / 0.5 = -100, the
  // same distance as above.
  EXPECT_NEAR(TermValue(term, 50 * std::cos(p), -50 * std::sin(p)), isotropic, 1e-15);
  // At azimuth 90 the axes do not mix: a lag along y is purely across.
  term.azimuth = 90;
  // Exact equality holds only because SinCos returns a cosine of exactly 0 at 90 degrees; the
  // library's cosine of the rounded pi / 2 is some 6e-17 and would mix the axes.
  EXPECT_EQ(TermValue(term, 0, 50), isotropic);
  EXPECT_EQ(TermValue(term, 100, 0), isotropic);
}

TEST(NestedModelTest, SumsItsTermsAndCovarianceIsSillMinusGamma) {
  NestedModel model{{{TermKind::kNugget, 0.05},
                     {TermKind::kSpherical, 0.3, 300},
                     {TermKind::kExponential, 0.3, 1200}}};
  const double h = 250;
  const double expected = 0.05 + 0.3 * (1.5 * h / 300 - 0.5 * std::pow(h / 300, 3)) +
                          0.3 * (1 - std::exp(-h / 1200));
  EXPECT_NEAR(NestedValue(model, 0, h), expected, 1e-15);
  EXPECT_NEAR(NestedValueAt(model, h), expected, 1e-15);
  EXPECT_TRUE(HasSill(model));
  EXPECT_DOUBLE_EQ(NestedSill(model), 0.65);
  // Exact, because gamma at the origin is exactly 0 and nothing is subtracted from the sill.
  EXPECT_EQ(NestedCovariance(model, 0, 0), NestedSill(model));
  EXPECT_NEAR(NestedCovariance(model, h, 0), 0.65 - expected, 1e-15);
  // Added last, since the sill and covariance checks above mean something only without a Pow term.
  model.terms.push_back({TermKind::kPower, 1.0, 1.5});
  EXPECT_FALSE(HasSill(model));
}

TEST(NestedModelTest, OfAFittedModel) {
  VariogramModel fitted{VariogramModelKind::kGaussian, 0.1, 2.0, 50};
  NestedModel nested = NestedModelOf(fitted);
  ASSERT_EQ(nested.terms.size(), 2u);
  // The nested form must reproduce the fitted model bit for bit, nugget included.
  for (double h : {1.0, 20.0, 80.0}) EXPECT_EQ(NestedValueAt(nested, h), ModelValue(fitted, h));
  fitted.nugget = 0;
  // A nugget of 0 gets no term, so the structure stands alone and is also what back() finds below.
  EXPECT_EQ(NestedModelOf(fitted).terms.size(), 1u);
  const NestedModel anisotropic = NestedModelOf(AnisotropicModel{fitted, 40, 0.25});
  EXPECT_EQ(anisotropic.terms.back().azimuth, 40);
  EXPECT_EQ(anisotropic.terms.back().ratio, 0.25);
}

}  // namespace
