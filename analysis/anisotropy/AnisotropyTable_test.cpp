/*
 * Compares whole table lines and notes with literal text, so a change to a column, a separator, a
 * number format or a status wording fails here. One helper builds a property with every number
 * filled in and only name and status varying. The last test then replaces those numbers with ones
 * that are hard to format.
 */
#include "analysis/anisotropy/AnisotropyTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// The numbers are set even for statuses without an estimate, so a "none" in the output can come
// only from the status.
PropertyAnisotropy Property(const char* name, AnisotropyStatus status) {
  PropertyAnisotropy p;
  p.name = name;
  p.estimate.status = status;
  p.estimate.modelName = "exponential";
  // The third shows the rounding: nine digits in the PartialSill column, sixteen in the model
  // string. The range of 120 with the ratio 0.4 below gives the minor range 48.
  p.estimate.model.model = {VariogramModelKind::kExponential, 0.25, 1.0 / 3, 120};
  p.estimate.model.azimuth = 37.5;
  p.estimate.model.ratio = 0.4;
  // Made from the model, so it must follow the azimuth and ratio set above; otherwise the model
  // string would not carry them.
  p.estimate.nested = NestedModelOf(p.estimate.model);
  p.estimate.azimuthError = 2.5;
  p.estimate.ratioError = 0.125;
  return p;
}

TEST(AnisotropyTable, HeaderAndOneLinePerProperty) {
  const std::vector<PropertyAnisotropy> properties = {
      Property("Zn", AnisotropyStatus::kOk),
      Property("Cu", AnisotropyStatus::kNoModel),
      Property("Pb", AnisotropyStatus::kNoDirection),
      Property("Cd", AnisotropyStatus::kTooFewPoints),
      Property("As", AnisotropyStatus::kOneDirection),
  };
  // Pb keeps its full line although no direction stands out; Cu, Cd and As shrink to name and
  // "none".
  EXPECT_EQ(std::string(AnisotropyTableText(properties).GetString()),
            "Property\tModel\tMajorAzimuth\tRatio\tMajorRange\tMinorRange\tNugget\tPartialSill\t"
            "AzimuthSE\tRatioSE\tModelString\n"
            "Zn\texponential\t37.5\t0.4\t120\t48\t0.25\t0.333333333\t2.5\t0.125\t"
            "0.25 Nug + 0.3333333333333333 Exp(120, 37.5, 0.4)\n"
            "Cu\tnone\n"
            "Pb\texponential\t37.5\t0.4\t120\t48\t0.25\t0.333333333\t2.5\t0.125\t"
            "0.25 Nug + 0.3333333333333333 Exp(120, 37.5, 0.4)\n"
            "Cd\tnone\n"
            "As\tnone\n");
  // An empty list still gives the header with its line break.
  EXPECT_EQ(std::string(AnisotropyTableText({}).GetString()),
            std::string(kAnisotropyTableHeader) + "\n");
}

TEST(AnisotropyTable, NotesSayWhyAPropertyHasNoPlainEstimate) {
  const std::vector<PropertyAnisotropy> properties = {
      Property("Zn", AnisotropyStatus::kOk),
      Property("Pb", AnisotropyStatus::kNoDirection),
      Property("As", AnisotropyStatus::kOneDirection),
  };
  EXPECT_EQ(std::string(AnisotropyNotes(properties).GetString()),
            "Pb: No direction stands out: the ratio lies within three standard errors of 1, so "
            "the property may be taken as isotropic.\n"
            "As: No anisotropy estimate: the points all lie on one line.\n");
  // With nothing but plain estimates the notes are empty, without even a line break.
  EXPECT_EQ(std::string(AnisotropyNotes({Property("Zn", AnisotropyStatus::kOk)}).GetString()), "");
}

// An azimuth just below 180 reads as the same axis, 0, never as 180; a
// standard error that the likelihood leaves open reads "none".
TEST(AnisotropyTable, NumbersAsNineSignificantDigits) {
  PropertyAnisotropy p = Property("depth of soil", AnisotropyStatus::kNoDirection);
  p.estimate.modelName = "gaussian";
  p.estimate.model.model = {VariogramModelKind::kGaussian, 0, 1234567.891, 2.0 / 3};
  // Too close to 180 for nine digits, so the column reads 0, while the model string still shows
  // 179.99999999.
  p.estimate.model.azimuth = 179.99999999;
  // The minor range becomes 2/3 x 0.001, printed as 0.000666666667.
  p.estimate.model.ratio = 1e-3;
  // Replaces the exponential structure that the helper derived. It holds a single Gaussian term
  // and no nugget term, so the expected string has no "Nug" part.
  p.estimate.nested = {{{TermKind::kGaussian, 1234567.891, 2.0 / 3, 0, 179.99999999, 1e-3}}};
  // Not finite, so AzimuthSE reads "none" while RatioSE beside it keeps its number.
  p.estimate.azimuthError = std::numeric_limits<double>::infinity();
  p.estimate.ratioError = 1.0 / 3;
  EXPECT_EQ(std::string(AnisotropyTableLine(p).GetString()),
            "depth of soil\tgaussian\t0\t0.001\t0.666666667\t0.000666666667\t0\t1234567.89\t"
            "none\t0.333333333\t1234567.891 Gau(0.6666666666666666, 179.99999999, 0.001)");
}

}  // namespace
