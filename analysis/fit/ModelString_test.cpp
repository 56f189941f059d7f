/*
 * Pins down the notation from both ends. One test reads accepted spellings and checks the fields,
 * one feeds refused texts and compares the whole message, and one prints a model of every kind and
 * reads the result back. Numbers are compared with EXPECT_EQ, not within a tolerance, so reading
 * and printing must keep each double exactly.
 */
#include "analysis/fit/ModelString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModelStringTest, ReadsTheNotation) {
  NestedModel model;
  std::string error;
  // The plus in "1e+1" belongs to the number: split at every "+", the text would give four pieces,
  // not three terms. The missing blanks around the first "+" and those inside "SPH( 897 )" must
  // make no difference.
  ASSERT_TRUE(ParseModelString(" 0.05 nug+0.59 SPH( 897 ) + 1e+1 Exp(1.5e3, 30, 0.5) ", model,
                               error))
      << error;
  // An ASSERT, since the lines below index the terms and would read past the end of a shorter
  // vector.
  ASSERT_EQ(model.terms.size(), 3u);
  EXPECT_EQ(model.terms[0].kind, TermKind::kNugget);
  EXPECT_EQ(model.terms[0].partialSill, 0.05);
  EXPECT_EQ(model.terms[1].kind, TermKind::kSpherical);
  EXPECT_EQ(model.terms[1].range, 897);
  // A range given alone leaves the ratio at 1, the value for which ModelString prints no azimuth
  // or ratio.
  EXPECT_EQ(model.terms[1].ratio, 1);
  EXPECT_EQ(model.terms[2].partialSill, 10);
  EXPECT_EQ(model.terms[2].range, 1500);
  EXPECT_EQ(model.terms[2].azimuth, 30);
  EXPECT_EQ(model.terms[2].ratio, 0.5);
  // `model` still holds the three terms read above, so a successful read must replace them: if it
  // appended, terms[0] would still be the nugget.
  ASSERT_TRUE(ParseModelString("0.3 Mat(1200, kappa=1.5) + 1 Ste(5, 10, 0.2, KAPPA = 2) + 1 Nug(0)",
                               model, error))
      << error;
  EXPECT_EQ(model.terms[0].kappa, 1.5);
  EXPECT_EQ(model.terms[1].kappa, 2);
  EXPECT_EQ(model.terms[1].ratio, 0.2);
  EXPECT_EQ(model.terms[2].kind, TermKind::kNugget);
}

TEST(ModelStringTest, RefusesAndNamesTheTerm) {
  const struct {
    const char* text;
    // Compared in full, so rewording a message means changing it here too. The quoted term comes
    // without its outer blanks: what follows the "+" in "0.5 Sph(100) + " is quoted as "".
    const char* error;
  } cases[] = {
      {"", "the model is empty"},
      {"0.5 Sph(100) + ", "term 2, \"\": the term is empty"},
      {"Sph(100)", "term 1, \"Sph(100)\": it does not start with a partial sill (a number)"},
      {"-1 Sph(100)", "term 1, \"-1 Sph(100)\": the partial sill is below 0"},
      {"1 Cir(100)",
       "term 1, \"1 Cir(100)\": Cir is not a model kind; the kinds are Nug, Sph, Exp, Gau, Mat, "
       "Ste, Pow, Hol"},
      {"1", "term 1, \"1\": a model kind (Nug, Sph, Exp, Gau, Mat, Ste, Pow, Hol) must follow the "
            "partial sill"},
      {"0.1 Nug + 0.3 Sph(abc)", "term 2, \"0.3 Sph(abc)\": the range is not a number"},
      {"1 Sph", "term 1, \"1 Sph\": Sph needs a range: Sph(RANGE)"},
      {"1 Sph(0)", "term 1, \"1 Sph(0)\": the range must be above 0"},
      {"1 Sph(inf)", "term 1, \"1 Sph(inf)\": the range is not a number"},
      {"1 Pow(2.5)", "term 1, \"1 Pow(2.5)\": Pow's exponent must be above 0 and at most 2"},
      {"1 Nug(5)", "term 1, \"1 Nug(5)\": the nugget takes no range (write Nug)"},
      {"1 Exp(100, 30)", "term 1, \"1 Exp(100, 30)\": the ratio is missing after the azimuth"},
      {"1 Exp(100, 30, 1.5)",
       "term 1, \"1 Exp(100, 30, 1.5)\": the ratio must be above 0 and at most 1"},
      {"1 Exp(100, 30, 0.5, 2)",
       "term 1, \"1 Exp(100, 30, 0.5, 2)\": too many numbers: Exp(RANGE) or Exp(RANGE, AZIMUTH, "
       "RATIO)"},
      {"1 Exp(100", "term 1, \"1 Exp(100\": a closing parenthesis or a comma is missing"},
      {"1 Exp(100) x", "term 1, \"1 Exp(100) x\": unexpected text after the closing parenthesis"},
      {"1 Exp x", "term 1, \"1 Exp x\": unexpected text after Exp"},
      {"1 Mat(100)", "term 1, \"1 Mat(100)\": Mat needs its smoothness: kappa=K"},
      {"1 Sph(100, kappa=1)", "term 1, \"1 Sph(100, kappa=1)\": Sph takes no kappa (only Mat and Ste do)"},
      {"1 Mat(100, kappa=0)", "term 1, \"1 Mat(100, kappa=0)\": kappa must be above 0 and at most 100"},
      {"1 Mat(100, kappa=1, 30, 0.5)",
       "term 1, \"1 Mat(100, kappa=1, 30, 0.5)\": kappa comes last"},
  };
  for (const auto& c : cases) {
    // Starts with one term, so that a parser which clears the model before it finds the error is
    // caught with 0 terms.
    NestedModel model{{{TermKind::kNugget, 7}}};
    std::string error;
    EXPECT_FALSE(ParseModelString(c.text, model, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    ASSERT_EQ(model.terms.size(), 1u) << "a refused text changes nothing: " << c.text;
  }
}

TEST(ModelStringTest, PrintsWhatItReadsForEveryKind) {
  // The fields run sill, range, kappa, azimuth, ratio, whereas the notation puts kappa last: Ste's
  // {12, 0.7, 45, 0.5} prints as (12, 45, 0.5, kappa=0.7). The sum 0.1 + 0.2 needs 17 digits; cut
  // to fewer, it would read back as another double.
  const NestedModel model{{
      {TermKind::kNugget, 0.05},
      {TermKind::kSpherical, 0.1 + 0.2, 300},
      {TermKind::kExponential, 1, 1.0 / 3, 0, 170.5, 0.25},
      {TermKind::kGaussian, 2, 10},
      {TermKind::kMatern, 0.3, 1200, 1.5},
      {TermKind::kStein, 0.3, 12, 0.7, 45, 0.5},
      {TermKind::kPower, 1, 2},
      {TermKind::kHole, 1e-300, 1e300},
  }};
  const std::string text = ModelString(model);
  // The round trip below would also pass with superfluous digits; only this literal holds the
  // printer to the shortest ones.
  EXPECT_EQ(text,
            "0.05 Nug + 0.30000000000000004 Sph(300) + 1 Exp(0.3333333333333333, 170.5, 0.25) + "
            "2 Gau(10) + 0.3 Mat(1200, kappa=1.5) + 0.3 Ste(12, 45, 0.5, kappa=0.7) + 1 Pow(2) + "
            "1e-300 Hol(1e+300)");
  NestedModel read;
  std::string error;
  ASSERT_TRUE(ParseModelString(text, read, error)) << error;
  ASSERT_EQ(read.terms.size(), model.terms.size());
  for (size_t t = 0; t < model.terms.size(); ++t) {
    EXPECT_EQ(read.terms[t].kind, model.terms[t].kind);
    EXPECT_EQ(read.terms[t].partialSill, model.terms[t].partialSill);
    EXPECT_EQ(read.terms[t].range, model.terms[t].range);
    EXPECT_EQ(read.terms[t].kappa, model.terms[t].kappa);
    // An azimuth beside a ratio of 1 is not printed, so it reads back as 0; 170.5 and 45 stand
    // beside 0.25 and 0.5 and must return unchanged.
    EXPECT_EQ(read.terms[t].azimuth, model.terms[t].ratio == 1 ? 0 : model.terms[t].azimuth);
    EXPECT_EQ(read.terms[t].ratio, model.terms[t].ratio);
  }
}

}  // namespace
