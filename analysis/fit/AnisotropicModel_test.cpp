#include "analysis/fit/AnisotropicModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

AnisotropicModel Model(double azimuth, double ratio) {
  AnisotropicModel m;
  m.model = {VariogramModelKind::kSpherical, 0.5, 2.0, 40};
  m.azimuth = azimuth;
  m.ratio = ratio;
  return m;
}

// (dx, dy) of a distance along an azimuth, clockwise from North.
double Dx(double azimuth, double d) { return d * std::sin(azimuth * std::numbers::pi / 180); }
double Dy(double azimuth, double d) { return d * std::cos(azimuth * std::numbers::pi / 180); }

TEST(AnisotropicModel, ReachesTheSillAtTheRangeOfEachAxis) {
  // Major axis at 30 degrees (north-north-east), minor at 120: 40 m and 10 m.
  const AnisotropicModel m = Model(30, 0.25);
  EXPECT_DOUBLE_EQ(MajorRange(m), 40);
  EXPECT_DOUBLE_EQ(MinorRange(m), 10);
  for (double azimuth : {30.0, 210.0}) {
    EXPECT_NEAR(AnisotropicValue(m, Dx(azimuth, 20), Dy(azimuth, 20)), ModelValue(m.model, 20),
                1e-12)
        << azimuth;
  }
  for (double azimuth : {120.0, 300.0, -60.0}) {
    // 5 m across is as far as 20 m along.
    EXPECT_NEAR(AnisotropicValue(m, Dx(azimuth, 5), Dy(azimuth, 5)), ModelValue(m.model, 20), 1e-12)
        << azimuth;
    EXPECT_NEAR(AnisotropicValue(m, Dx(azimuth, 10), Dy(azimuth, 10)), 2.5, 1e-12) << azimuth;
  }
  EXPECT_EQ(AnisotropicValue(m, 0, 0), 0);
}

TEST(AnisotropicModel, IsotropicWithRatioOne) {
  const AnisotropicModel m = Model(77, 1);
  for (double azimuth = 0; azimuth < 360; azimuth += 17) {
    EXPECT_NEAR(AnisotropicValue(m, Dx(azimuth, 13), Dy(azimuth, 13)), ModelValue(m.model, 13),
                1e-12);
    EXPECT_NEAR(RangeAtAzimuth(m, azimuth), 40, 1e-12);
  }
}

TEST(AnisotropicModel, RangeAtAzimuthFollowsTheEllipse) {
  const AnisotropicModel m = Model(150, 0.5);
  EXPECT_NEAR(RangeAtAzimuth(m, 150), 40, 1e-12);
  EXPECT_NEAR(RangeAtAzimuth(m, -30), 40, 1e-12);
  EXPECT_NEAR(RangeAtAzimuth(m, 60), 20, 1e-12);
  // At 45 degrees from the major axis: 1 / sqrt((cos/40)^2 + (sin/20)^2).
  EXPECT_NEAR(RangeAtAzimuth(m, 195), 1 / std::sqrt(0.5 / 1600 + 0.5 / 400), 1e-12);
  // The model reaches its sill exactly at that range in every direction.
  for (double azimuth = 0; azimuth < 180; azimuth += 11) {
    const double r = RangeAtAzimuth(m, azimuth);
    EXPECT_NEAR(AnisotropicValue(m, Dx(azimuth, r), Dy(azimuth, r)), 2.5, 1e-12) << azimuth;
    EXPECT_LT(AnisotropicValue(m, Dx(azimuth, 0.99 * r), Dy(azimuth, 0.99 * r)), 2.5) << azimuth;
  }
}

// The directional curve is the model along that azimuth.
TEST(AnisotropicModel, DirectionalValueIsTheModelAlongTheAzimuth) {
  AnisotropicModel m = Model(20, 0.3);
  m.model.kind = VariogramModelKind::kExponential;
  for (double azimuth : {0.0, 20.0, 65.0, 110.0, 200.0}) {
    for (double lag : {0.0, 1.0, 7.5, 30.0, 90.0}) {
      EXPECT_NEAR(DirectionalValue(m, azimuth, lag),
                  AnisotropicValue(m, Dx(azimuth, lag), Dy(azimuth, lag)), 1e-12)
          << azimuth << " " << lag;
    }
  }
}

TEST(AnisotropicModel, AxisAzimuth) {
  const struct {
    double in, out;
  } cases[] = {{0, 0},     {179.5, 179.5}, {180, 0},       {185, 5},
               {-10, 170}, {-180, 0},      {720.25, 0.25}, {-1e-20, 0}};
  for (const auto& c : cases) EXPECT_EQ(AxisAzimuth(c.in), c.out) << c.in;
}

}  // namespace
