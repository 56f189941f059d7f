/*
 * Checks how the text of a fit request is read, printed and refused. ParseFitKinds fills in the
 * kinds and ParseFixedParts the parts held fixed, and what FitKindsText and FixedPartsText print
 * must read back as an equal value. Both parsers take fixed parts that do not suit the kinds;
 * FixedPartsProblem finds those afterwards, so it needs both read first. The tables hold the
 * messages word for word, so a reworded message needs its row changed too.
 */
#include "analysis/fit/FitRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The words read back as they were printed; any case and blanks are taken.
TEST(FitRequestTest, KindsReadAndPrint) {
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"best", "best"},           {"BEST", "best"},         {"sph", "sph"},
      {" Exp ", "exp"},           {"mat", "mat"},           {"mat:1.5", "mat:1.5"},
      {"STE : 0.25", "ste:0.25"}, {"pow", "pow"},           {"hol", "hol"},
      {"sph+sph", "sph+sph"},     {"exp + Sph", "exp+sph"}, {"mat:2+gau", "mat:2+gau"},
  };
  for (const auto& c : cases) {
    FitRequest request;
    std::string error;
    ASSERT_TRUE(ParseFitKinds(c.text, request, error)) << c.text << ": " << error;
    EXPECT_EQ(FitKindsText(request), c.printed) << c.text;
    FitRequest again;
    // The printed form goes through the parser again, so printing may lose nothing: "STE : 0.25"
    // prints as "ste:0.25", which must give the same kind and smoothness.
    ASSERT_TRUE(ParseFitKinds(FitKindsText(request), again, error));
    EXPECT_EQ(again, request) << c.text;
  }
  FitRequest two;
  std::string error;
  ASSERT_TRUE(ParseFitKinds("mat:1.5+exp", two, error));
  // Structures keep the order of the text, and a kind that takes no smoothness holds 0 there.
  EXPECT_EQ(two.structures,
            (std::vector<StructureRequest>{{TermKind::kMatern, 1.5}, {TermKind::kExponential, 0}}));
  EXPECT_FALSE(two.best);
}

TEST(FitRequestTest, FixedPartsReadAndPrint) {
  FixedParts fixed;
  std::string error;
  ASSERT_TRUE(ParseFixedParts(" Nugget = 0 , range=800,psill2=1.5e3 ", fixed, error)) << error;
  // A part fixed at 0 still counts as given: it is printed as "nugget=0" below.
  EXPECT_EQ(fixed.nugget, 0.0);
  EXPECT_EQ(fixed.range[0], 800.0);
  // Index 0 is the first structure and index 1 the second, so psill2 lands in partialSill[1] while
  // partialSill[0] stays unset.
  EXPECT_EQ(fixed.partialSill[1], 1500.0);
  EXPECT_FALSE(fixed.partialSill[0] || fixed.range[1]);
  EXPECT_TRUE(fixed.Any());
  EXPECT_EQ(FixedPartsText(fixed), "nugget=0, range=800, psill2=1500");
  FixedParts again;
  ASSERT_TRUE(ParseFixedParts(FixedPartsText(fixed), again, error));
  EXPECT_EQ(again, fixed);
  // Here fixed still holds three parts, so this shows that empty text is taken and clears them.
  ASSERT_TRUE(ParseFixedParts("", fixed, error));
  EXPECT_FALSE(fixed.Any());
  EXPECT_EQ(FixedPartsText(fixed), "");
}

// Every refusal names what is wrong, and leaves the request as it was.
TEST(FitRequestTest, RefusalsSayWhy) {
  const struct {
    const char* kinds;
    const char* fixed;
    const char* error;
  } cases[] = {
      {"sph+exp+gau", "", "at most two structures can be fitted beside the nugget, not 3"},
      {"lin", "",
       "'lin' is not a kind; give sph, exp, gau, mat, ste, pow or hol, two joined by "
       "+ (exp+sph), or best"},
      {"sph+", "",
       "'' is not a kind; give sph, exp, gau, mat, ste, pow or hol, two joined by + "
       "(exp+sph), or best"},
      {"gau:2", "", "only mat and ste take a smoothness (mat:KAPPA), not gau"},
      {"mat:x", "", "the smoothness after mat: must be a number above 0 and at most 100"},
      {"mat:101", "", "the smoothness after mat: must be a number above 0 and at most 100"},
      {"sph", "range",
       "'range' is not a part to fix; give NAME=VALUE with nugget, psill, range, "
       "psill2 or range2"},
      {"sph", "psill=-2", "psill must be 0 or above, not -2"},
      {"sph", "range2=-1", "range2 must be above 0, not -1"},
      {"sph", "nugget=inf", "the value of nugget is not a number: 'nugget=inf'"},
      {"sph", "nugget=1,nugget=2", "nugget is given twice"},
  };
  for (const auto& c : cases) {
    FitRequest request(ModelChoice::kGaussian);
    // The request starts with a kind and a fixed range that no row asks for, so a parser that
    // changed it before refusing would be caught.
    request.fixed.range[0] = 5;
    const FitRequest before = request;
    std::string error;
    // A row fails in just one of the two parsers; the fixed text is tried only once the kinds have
    // been taken.
    if (!ParseFitKinds(c.kinds, request, error)) {
      EXPECT_EQ(request, before) << c.kinds;
    } else {
      EXPECT_FALSE(ParseFixedParts(c.fixed, request.fixed, error)) << c.fixed;
      // Only the fixed parts are compared, because the kinds have by now rightly changed from gau
      // to sph. For "nugget=1,nugget=2" the first value is good, yet it must not stay behind.
      EXPECT_EQ(request.fixed, before.fixed) << c.fixed;
    }
    EXPECT_EQ(error, c.error) << c.kinds << " " << c.fixed;
  }
}

TEST(FitRequestTest, FixedPartsThatDoNotGoWithTheKinds) {
  const struct {
    const char* kinds;
    const char* fixed;
    // Empty where the parts go with the kinds. For pow the range is an exponent with 2 still
    // allowed, so range=2 passes and range2=2.5 does not.
    const char* problem;
  } cases[] = {
      {"sph", "range=5", ""},
      {"sph+exp", "range2=5,psill2=1", ""},
      {"sph", "psill2=1", "psill2 fixes a second structure: fit two (such as sph+sph)"},
      {"best", "range2=1", "range2 fixes a second structure, which Best Fit has not"},
      {"best", "range=800,psill=2", ""},
      {"pow", "range=2", ""},
      {"exp+pow", "range2=2.5",
       "pow's range is its exponent, which must be above 0 and at most 2, not 2.5"},
  };
  for (const auto& c : cases) {
    FitRequest request;
    std::string error;
    ASSERT_TRUE(ParseFitKinds(c.kinds, request, error));
    ASSERT_TRUE(ParseFixedParts(c.fixed, request.fixed, error));
    EXPECT_EQ(FixedPartsProblem(request), c.problem) << c.kinds << " " << c.fixed;
  }
}

// The menu's choices are the one-structure requests and Best Fit.
TEST(FitRequestTest, MenuChoices) {
  EXPECT_EQ(FitKindsText(ModelChoice::kSpherical), "sph");
  EXPECT_EQ(FitKindsText(ModelChoice::kExponential), "exp");
  EXPECT_EQ(FitKindsText(ModelChoice::kGaussian), "gau");
  EXPECT_EQ(FitKindsText(ModelChoice::kBest), "best");
  EXPECT_FALSE(FitRequest(ModelChoice::kBest).fixed.Any());
}

}  // namespace
