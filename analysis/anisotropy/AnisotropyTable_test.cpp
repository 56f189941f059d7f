#include "analysis/anisotropy/AnisotropyTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PropertyAnisotropy Property(const char* name, AnisotropyStatus status) {
  PropertyAnisotropy p;
  p.name = name;
  p.estimate.status = status;
  p.estimate.model.model = {VariogramModelKind::kExponential, 0.25, 1.0 / 3, 120};
  p.estimate.model.azimuth = 37.5;
  p.estimate.model.ratio = 0.4;
  return p;
}

TEST(AnisotropyTable, HeaderAndOneLinePerProperty) {
  const std::vector<PropertyAnisotropy> properties = {
      Property("Zn", AnisotropyStatus::kOk),
      Property("Cu", AnisotropyStatus::kNoModel),
      Property("Pb", AnisotropyStatus::kNoDirection),
      Property("Cd", AnisotropyStatus::kTooFewCells),
      Property("As", AnisotropyStatus::kOneDirection),
  };
  EXPECT_EQ(std::string(AnisotropyTableText(properties).GetString()),
            "Property\tModel\tMajorAzimuth\tRatio\tMajorRange\tMinorRange\tNugget\tPartialSill\n"
            "Zn\texponential\t37.5\t0.4\t120\t48\t0.25\t0.333333333\n"
            "Cu\tnone\n"
            "Pb\texponential\t37.5\t0.4\t120\t48\t0.25\t0.333333333\n"
            "Cd\tnone\n"
            "As\tnone\n");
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
            "Pb: No direction stands out: the ratio is close to 1 or the estimate is unstable, "
            "so the property may be taken as isotropic.\n"
            "As: No anisotropy estimate: the pairs of points all lie in one direction.\n");
  EXPECT_EQ(std::string(AnisotropyNotes({Property("Zn", AnisotropyStatus::kOk)}).GetString()), "");
}

// An azimuth just below 180 reads as the same axis, 0, never as 180.
TEST(AnisotropyTable, NumbersAsNineSignificantDigits) {
  PropertyAnisotropy p = Property("depth of soil", AnisotropyStatus::kOk);
  p.estimate.model.model = {VariogramModelKind::kGaussian, 0, 1234567.891, 2.0 / 3};
  p.estimate.model.azimuth = 179.99999999;
  p.estimate.model.ratio = 1e-3;
  EXPECT_EQ(std::string(AnisotropyTableLine(p).GetString()),
            "depth of soil\tgaussian\t0\t0.001\t0.666666667\t0.000666666667\t0\t1234567.89");
}

}  // namespace
