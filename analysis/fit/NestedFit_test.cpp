#include "analysis/fit/NestedFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"

namespace {

// Classes at lags 10, 20, ... 10 x count with pair counts that vary from
// class to class and the semivariances of `model`, plus a class at lag 0,
// which every fit leaves out.
std::vector<VariogramClass> ModelClasses(const NestedModel& model, int count) {
  std::vector<VariogramClass> classes = {{0, 50, 123}};
  for (int k = 1; k <= count; ++k) {
    const double lag = 10.0 * k;
    classes.push_back({lag, 40.0 + 13 * (k % 5) + k, NestedValueAt(model, lag)});
  }
  return classes;
}

NestedModel Read(const std::string& text) {
  NestedModel model;
  std::string error;
  EXPECT_TRUE(ParseModelString(text, model, error)) << text << ": " << error;
  return model;
}

FitRequest Request(const std::string& kinds, const std::string& fixed = "") {
  FitRequest request;
  std::string error;
  EXPECT_TRUE(ParseFitKinds(kinds, request, error)) << kinds << ": " << error;
  EXPECT_TRUE(ParseFixedParts(fixed, request.fixed, error)) << fixed << ": " << error;
  return request;
}

// The WSSE of a model summed in long double from the classes themselves.
long double ReferenceWsse(const std::vector<VariogramClass>& classes, const NestedModel& model) {
  long double sum = 0;
  for (const VariogramClass& c : classes) {
    if (!(c.lag > 0) || !(c.pairs > 0)) continue;
    const long double r = static_cast<long double>(c.semivariance) - NestedValueAt(model, c.lag);
    sum += static_cast<long double>(c.pairs) / c.lag / c.lag * r * r;
  }
  return sum;
}

// Data made from a model of every kind, one or two structures, are fitted
// back to it: each term's partial sill, range and smoothness within a
// relative 1e-4 (the WSSE's valley is shallow along some of them), and the
// reported WSSE is the classes' own.
TEST(NestedFitTest, RecoversTheModelThatMadeTheData) {
  const struct {
    const char* kinds;
    const char* truth;
  } cases[] = {
      {"mat", "0.5 Nug + 4 Mat(40, kappa=1.7)"},
      {"mat", "4 Mat(25, kappa=0.35)"},
      {"mat:2.5", "0.2 Nug + 3 Mat(30, kappa=2.5)"},
      {"ste", "1 Nug + 5 Ste(90, kappa=0.8)"},
      {"pow", "0.4 Nug + 0.02 Pow(1.4)"},
      {"hol", "0.3 Nug + 2 Hol(25)"},
      {"sph", "1 Nug + 3 Sph(120)"},
      {"sph+sph", "0.5 Nug + 2 Sph(40) + 3 Sph(250)"},
      {"exp+sph", "0.2 Nug + 1.5 Exp(15) + 2 Sph(180)"},
      {"gau+exp", "1 Gau(60) + 2 Exp(300)"},
      {"mat+sph", "0.3 Nug + 1 Mat(10, kappa=1.2) + 2 Sph(200)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kinds) + " to " + c.truth);
    const NestedModel truth = Read(c.truth);
    const std::vector<VariogramClass> classes = ModelClasses(truth, 30);
    const FitRequest request = Request(c.kinds);
    const VariogramFit fit = FitRequested(classes, request);
    ASSERT_EQ(fit.status, FitStatus::kOk);
    EXPECT_EQ(fit.simple, std::string(c.kinds) == "sph");
    SCOPED_TRACE("fitted " + ModelString(fit.nested));
    EXPECT_NEAR(fit.wsse / ReferenceWsse(classes, fit.nested), 1, 1e-9);
    double sill = 0;
    for (const ModelTerm& term : truth.terms) sill += term.partialSill;
    EXPECT_LE(fit.wsse, 1e-12 * sill * sill);
    // The nugget (a nugget of rounding, some 1e-12 of the sill, where the
    // truth has none), then the structures in order.
    auto nugget = [](const NestedModel& m) {
      double sum = 0;
      for (const ModelTerm& term : m.terms)
        sum += term.kind == TermKind::kNugget ? term.partialSill : 0;
      return sum;
    };
    auto structures = [](const NestedModel& m) {
      std::vector<ModelTerm> terms;
      for (const ModelTerm& term : m.terms) {
        if (term.kind != TermKind::kNugget) terms.push_back(term);
      }
      return terms;
    };
    EXPECT_NEAR(nugget(fit.nested), nugget(truth), 1e-4 * sill);
    const std::vector<ModelTerm> want = structures(truth), got = structures(fit.nested);
    ASSERT_EQ(got.size(), want.size());
    for (size_t t = 0; t < want.size(); ++t) {
      EXPECT_EQ(got[t].kind, want[t].kind) << t;
      EXPECT_NEAR(got[t].partialSill, want[t].partialSill, 1e-4 * sill) << t;
      EXPECT_NEAR(got[t].range, want[t].range, 1e-4 * want[t].range) << t;
      EXPECT_NEAR(got[t].kappa, want[t].kappa, 1e-4 * want[t].kappa) << t;
    }
  }
}

// The fitted kind with a smoothness searches it over 0.1 to 10 and no
// farther; one that was fixed keeps it exactly.
TEST(NestedFitTest, KappaStaysWithinItsRange) {
  for (const char* truth : {"2 Mat(20, kappa=0.03)", "2 Mat(5, kappa=40)"}) {
    const VariogramFit fit = FitRequested(ModelClasses(Read(truth), 25), Request("mat"));
    ASSERT_EQ(fit.status, FitStatus::kOk) << truth;
    const double kappa = fit.nested.terms.back().kappa;
    EXPECT_GE(kappa, kMinKappa) << truth;
    EXPECT_LE(kappa, kMaxKappa) << truth;
  }
  const VariogramFit fixed =
      FitRequested(ModelClasses(Read("2 Mat(20, kappa=0.5)"), 25), Request("mat:1.5"));
  ASSERT_EQ(fixed.status, FitStatus::kOk);
  EXPECT_EQ(fixed.nested.terms.back().kappa, 1.5);
}

// Fixed parts keep the values given, bit for bit, and the rest is fitted
// around them; where the truth has the fixed value, the fit finds the truth.
TEST(NestedFitTest, FixedPartsKeepTheirValues) {
  const NestedModel truth = Read("0.5 Nug + 2 Sph(40) + 3 Exp(150)");
  const std::vector<VariogramClass> classes = ModelClasses(truth, 30);
  const struct {
    const char* kinds;
    const char* fixed;
  } cases[] = {
      {"sph+exp", "nugget=0.5"},
      {"sph+exp", "range=40"},
      {"sph+exp", "range2=150"},
      {"sph+exp", "psill=2,range=40"},
      {"sph+exp", "nugget=0.5,psill2=3"},
      {"sph+exp", "nugget=0.5,range=40,range2=150"},
      {"sph+exp", "nugget=0.5,psill=2,range=40,psill2=3,range2=150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kinds) + " with " + c.fixed);
    const FitRequest request = Request(c.kinds, c.fixed);
    const VariogramFit fit = FitRequested(classes, request);
    ASSERT_EQ(fit.status, FitStatus::kOk);
    SCOPED_TRACE(ModelString(fit.nested));
    ASSERT_EQ(fit.nested.terms.size(), 3u);
    EXPECT_EQ(fit.nested.terms[0].kind, TermKind::kNugget);
    const FixedParts& fixed = request.fixed;
    if (fixed.nugget) {
      EXPECT_EQ(fit.nested.terms[0].partialSill, *fixed.nugget);
    }
    for (int s = 0; s < 2; ++s) {
      const ModelTerm& term = fit.nested.terms[1 + s];
      if (fixed.partialSill[s]) {
        EXPECT_EQ(term.partialSill, *fixed.partialSill[s]);
      }
      if (fixed.range[s]) {
        EXPECT_EQ(term.range, *fixed.range[s]);
      }
      EXPECT_NEAR(term.range, truth.terms[1 + s].range, 1e-4 * truth.terms[1 + s].range);
    }
    EXPECT_LE(fit.wsse, 1e-12);
  }
  // A part fixed away from the truth: the fit keeps it and does its best
  // with the rest, no better than the free fit.
  const VariogramFit free = FitRequested(classes, Request("sph"));
  const VariogramFit pinned = FitRequested(classes, Request("sph", "nugget=0,range=800"));
  ASSERT_EQ(pinned.status, FitStatus::kOk);
  ASSERT_EQ(pinned.nested.terms.size(), 2u);
  EXPECT_EQ(pinned.nested.terms[0].partialSill, 0.0);
  EXPECT_EQ(pinned.nested.terms[1].range, 800.0);
  EXPECT_GT(pinned.wsse, free.wsse);
  EXPECT_NEAR(pinned.wsse / ReferenceWsse(classes, pinned.nested), 1, 1e-9);
}

// A nested fit is never worse than the better one-structure fit of its
// kinds, each with the fixed parts that apply to it: on real-looking data
// of one structure, and where fixing the other structure's partial sill at
// 0 leaves nothing else.
TEST(NestedFitTest, NestedIsNeverWorseThanOneStructure) {
  std::vector<VariogramClass> noisy = ModelClasses(Read("0.3 Nug + 2 Sph(90)"), 20);
  for (size_t k = 1; k < noisy.size(); ++k)
    noisy[k].semivariance *= 1 + 0.06 * std::sin(2.7 * static_cast<double>(k));
  for (const char* kinds : {"sph+sph", "exp+sph", "sph+gau", "mat+sph", "hol+exp", "pow+sph"}) {
    SCOPED_TRACE(kinds);
    const FitRequest request = Request(kinds);
    const VariogramFit nested = FitRequested(noisy, request);
    ASSERT_EQ(nested.status, FitStatus::kOk);
    for (const StructureRequest& structure : request.structures) {
      FitRequest one;
      one.structures = {structure};
      const VariogramFit single = FitRequested(noisy, one);
      ASSERT_EQ(single.status, FitStatus::kOk);
      EXPECT_LE(nested.wsse, single.wsse) << TermKindName(structure.kind);
    }
  }
  const VariogramFit zeroSecond = FitRequested(noisy, Request("exp+sph", "psill2=0"));
  const VariogramFit exponential = FitRequested(noisy, Request("exp"));
  EXPECT_LE(zeroSecond.wsse, exponential.wsse);
  EXPECT_EQ(zeroSecond.nested.terms.back().partialSill, 0.0);
}

// Spherical, exponential and gaussian without fixed parts are the fits of
// FitVariogram, number for number (the tables of earlier runs stay as they
// were); through the general fit they come out the same to 1e-6.
TEST(NestedFitTest, TheThreeKindsAreTheOneStructureFits) {
  std::vector<VariogramClass> noisy = ModelClasses(Read("0.3 Nug + 2 Exp(40)"), 20);
  for (size_t k = 1; k < noisy.size(); ++k)
    noisy[k].semivariance *= 1 + 0.05 * std::cos(1.3 * static_cast<double>(k));
  const struct {
    const char* kinds;
    VariogramModelKind kind;
  } cases[] = {{"sph", VariogramModelKind::kSpherical},
               {"exp", VariogramModelKind::kExponential},
               {"gau", VariogramModelKind::kGaussian}};
  for (const auto& c : cases) {
    const VariogramFit plain = FitVariogram(noisy, c.kind);
    const VariogramFit requested = FitRequested(noisy, Request(c.kinds));
    EXPECT_TRUE(requested.simple) << c.kinds;
    EXPECT_EQ(requested.model.range, plain.model.range) << c.kinds;
    EXPECT_EQ(requested.model.nugget, plain.model.nugget) << c.kinds;
    EXPECT_EQ(requested.model.partialSill, plain.model.partialSill) << c.kinds;
    EXPECT_EQ(requested.wsse, plain.wsse) << c.kinds;
    EXPECT_EQ(ModelString(requested.nested), ModelString(NestedModelOf(plain.model))) << c.kinds;
    // The general fit, asked through a fixed part that fixes nothing new.
    const VariogramFit general = FitStructures(noisy, Request(c.kinds).structures, {});
    ASSERT_EQ(general.status, FitStatus::kOk);
    EXPECT_NEAR(general.wsse / plain.wsse, 1, 1e-6) << c.kinds;
  }
}

// Best Fit takes the smallest WSSE over every one-structure kind; a tie
// keeps the earlier kind, so data of an exponential model stay exponential
// though Mat with kappa 0.5 fits them as well (both to rounding, some
// 1e-24 of data whose spread is about 1).
TEST(NestedFitTest, BestFitTakesTheSmallestErrorOverEveryKind) {
  const struct {
    const char* truth;
    TermKind kind;
  } cases[] = {
      {"0.5 Nug + 3 Exp(40)", TermKind::kExponential},
      {"0.5 Nug + 3 Sph(120)", TermKind::kSpherical},
      {"0.5 Nug + 3 Mat(20, kappa=1.7)", TermKind::kMatern},
      {"0.5 Nug + 2 Hol(30)", TermKind::kHole},
      {"0.5 Nug + 0.01 Pow(1.5)", TermKind::kPower},
  };
  for (const auto& c : cases) {
    const std::vector<VariogramClass> classes = ModelClasses(Read(c.truth), 30);
    const VariogramFit best = FitRequested(classes, ModelChoice::kBest);
    ASSERT_EQ(best.status, FitStatus::kOk) << c.truth;
    EXPECT_EQ(best.nested.terms.back().kind, c.kind) << c.truth << ": " << ModelString(best.nested);
    for (TermKind kind : kBestKinds) {
      FitRequest one;
      one.structures = {{kind, 0}};
      EXPECT_LE(best.wsse, FitRequested(classes, one).wsse + 1e-12L)
          << c.truth << " " << TermKindName(kind);
    }
  }
}

// The same data in other units give the same model: ranges and kappa alike,
// the sills scaled by the unit (Pow's by the unit too, its exponent alike).
TEST(NestedFitTest, TheFitIsScaleInvariant) {
  for (const char* kinds : {"mat", "pow", "hol", "sph+exp"}) {
    std::vector<VariogramClass> base = ModelClasses(Read("0.3 Nug + 2 Sph(60) + 1 Exp(200)"), 25);
    for (size_t k = 1; k < base.size(); ++k)
      base[k].semivariance *= 1 + 0.04 * std::sin(3.1 * static_cast<double>(k));
    const VariogramFit plain = FitRequested(base, Request(kinds));
    for (double scale : {1e-150, 3e-7, 5e8, 1e200}) {
      std::vector<VariogramClass> scaled = base;
      for (VariogramClass& c : scaled) c.semivariance *= scale;
      const VariogramFit fit = FitRequested(scaled, Request(kinds));
      SCOPED_TRACE(std::string(kinds) + " at " + std::to_string(std::log10(scale)));
      ASSERT_EQ(fit.status, FitStatus::kOk);
      ASSERT_EQ(fit.nested.terms.size(), plain.nested.terms.size());
      double sill = 0;
      for (const ModelTerm& t : plain.nested.terms) sill += t.partialSill;
      for (size_t t = 0; t < fit.nested.terms.size(); ++t) {
        const ModelTerm& a = plain.nested.terms[t];
        const ModelTerm& b = fit.nested.terms[t];
        EXPECT_NEAR(b.partialSill / scale, a.partialSill, 1e-6 * sill) << t;
        EXPECT_NEAR(b.range, a.range, 1e-6 * a.range) << t;
        EXPECT_NEAR(b.kappa, a.kappa, 1e-6 * a.kappa) << t;
      }
      EXPECT_NEAR(fit.wsse / (plain.wsse * scale * scale), 1, 1e-6);
    }
  }
}

TEST(NestedFitTest, TooFewClassesOrAllZeroGiveNoFit) {
  const std::vector<VariogramClass> two = {{10, 5, 1}, {20, 5, 2}};
  const std::vector<VariogramClass> zero = {{10, 5, 0}, {20, 5, 0}, {30, 5, 0}, {40, 5, 0}};
  for (const char* kinds : {"mat", "sph+sph", "pow", "best"}) {
    EXPECT_EQ(FitRequested(two, Request(kinds)).status, FitStatus::kTooFewClasses) << kinds;
    EXPECT_EQ(FitRequested(zero, Request(kinds)).status, FitStatus::kAllZero) << kinds;
    EXPECT_EQ(FitRequested(zero, Request(kinds, "nugget=1")).status, FitStatus::kAllZero) << kinds;
  }
}

}  // namespace
