/*
 * Checks the exact text that fits are printed as, down to tabs, digits and the closing newline. A
 * helper builds a finished fit from known numbers, and the tests compare the whole table or a
 * single line of it with literals. A change of column order or number format therefore has to be
 * made here too.
 */
#include "analysis/run/FitTable.h"

#include <gtest/gtest.h>

namespace {

PropertyFit Fitted(const char* name) {
  PropertyFit property;
  property.name = name;
  property.fit.status = FitStatus::kOk;
  // Nugget 0.5, partial sill 2, range 100. The rows below expect a practical range of 300 for it,
  // three times the range.
  property.fit.model = {VariogramModelKind::kExponential, 0.5, 2, 100};
  property.fit.nested = NestedModelOf(property.fit.model);
  property.fit.wsse = 0.25;
  return property;
}

TEST(FitTableTest, CrossValidationColumns) {
  // The fit stays as constructed, so its row reads "none" throughout, even in the cross-validation
  // columns for which figures are passed.
  PropertyFit none;
  none.name = "pH";
  const CrossValidationFigures figures{-0.125, 1.5, 0.984375, 0.75, -1.0 / 3};
  const CString text =
      FitTableText({Fitted("Zn"), Fitted("Pb"), none}, {figures, std::nullopt, figures});
  EXPECT_EQ(text,
            "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE\t"
            "MeanError\tRMSE\tMSSE\tCorObsPred\tCorPredRes\tModelString\n"
            "Zn\texponential\t0.5\t2\t100\t300\t0.25\t-0.125\t1.5\t0.984375\t0.75\t-0.333333333\t"
            "0.5 Nug + 2 Exp(100)\n"
            "Pb\texponential\t0.5\t2\t100\t300\t0.25\tnone\tnone\tnone\tnone\tnone\t"
            "0.5 Nug + 2 Exp(100)\n"
            "pH\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\n");
  // Every line has as many columns as the header.
  EXPECT_EQ(FitTableText({none}, {}),
            "Property\tModel\tNugget\tPartialSill\tRange\t"
            "PracticalRange\tWSSE\tMeanError\tRMSE\tMSSE\t"
            "CorObsPred\tCorPredRes\tModelString\n"
            "pH\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\t"
            "none\tnone\tnone\n");
}

// A WSSE past the range of a double keeps its true value and prints with
// its own exponent, never as inf.
TEST(FitTableTest, WsseBeyondDoubleKeepsItsExponent) {
  PropertyFit property = Fitted("Zn");
  property.fit.model = {VariogramModelKind::kGaussian, 1e300, 2.5e306, 4e3};
  property.fit.nested = NestedModelOf(property.fit.model);
  // The L suffixes matter: 1e300 * 1e300 is already past the largest double, about 1.8e308.
  property.fit.wsse = 1.5L * 1e300L * 1e300L * 1e15L;
  EXPECT_EQ(FitTableLine(property),
            "Zn\tgaussian\t1e+300\t2.5e+306\t4000\t6928.20323\t1.5e+615\t"
            "1e+300 Nug + 2.5e+306 Gau(4000)");
}

}  // namespace
