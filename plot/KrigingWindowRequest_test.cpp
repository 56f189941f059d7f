// The kriging window's fields read into a request, the run's points of one
// property, its points turned back into the data's coordinates, and the
// names the save dialogs suggest.
#include "plot/KrigingWindowRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "plot/SuggestedFileName.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KrigingFieldsTest, EmptyFieldsTakeTheDefaults) {
  KrigingRequest request;
  std::string problem;
  // `{}` leaves every text empty and the kind at its default, as in a window where nothing was
  // typed.
  ASSERT_EQ(ReadKrigingFields({}, request, problem), KrigingField::kNone) << problem;
  EXPECT_FALSE(request.model.has_value());
  EXPECT_EQ(request.kind, KrigingKind::kOrdinary);
  // 0 stands for the default neighbourhood here, although a typed "0" is refused for this field.
  EXPECT_EQ(request.neighbours, 0);
  EXPECT_FALSE(request.searchRadius.has_value());
  EXPECT_EQ(request.minNeighbours, 0);
  EXPECT_EQ(request.perQuadrant, 0);
  ASSERT_TRUE(request.grid.has_value());
  EXPECT_EQ(request.grid->cellX, 0);  // DefaultCellSize, over the points' extent
  EXPECT_FALSE(request.grid->extent.has_value());
}

TEST(KrigingFieldsTest, EveryFieldIsReadAsTyped) {
  KrigingFieldTexts texts;
  // Blanks at both ends and lower-case structure names are accepted; ModelString writes the names
  // back with capitals, so the expected text below differs in case.
  texts.model = " 0.05 nug + 0.59 sph(897) ";
  texts.kind = KrigingKind::kSimple;
  texts.mean = " 12.5";
  texts.nearest = "40";
  texts.radius = "1500 ";
  texts.minimum = "8";
  texts.perQuadrant = "10";
  // The cell is read as a floating-point number, so an exponent is allowed, and the one value, 25,
  // goes to both sides of the cell.
  texts.cell = "2.5e1";
  KrigingRequest request;
  std::string problem;
  ASSERT_EQ(ReadKrigingFields(texts, request, problem), KrigingField::kNone) << problem;
  ASSERT_TRUE(request.model.has_value());
  EXPECT_EQ(ModelString(*request.model), "0.05 Nug + 0.59 Sph(897)");
  EXPECT_EQ(request.kind, KrigingKind::kSimple);
  EXPECT_EQ(request.mean, 12.5);
  EXPECT_EQ(request.neighbours, 40);
  EXPECT_EQ(request.searchRadius, 1500);
  EXPECT_EQ(request.minNeighbours, 8);
  EXPECT_EQ(request.perQuadrant, 10);
  EXPECT_EQ(request.grid->cellX, 25);
  EXPECT_EQ(request.grid->cellY, 25);

  // The mean is read for simple kriging alone.
  texts.kind = KrigingKind::kUniversal;
  // This text is no number, so the call succeeds only if the mean is skipped for this kind.
  texts.mean = "none";
  ASSERT_EQ(ReadKrigingFields(texts, request, problem), KrigingField::kNone) << problem;
  EXPECT_EQ(request.kind, KrigingKind::kUniversal);
}

// The first field that does not hold what it takes is named with what it
// takes; the request stays as it was.
TEST(KrigingFieldsTest, AFieldThatHoldsWhatItDoesNotTakeIsNamed) {
  // Each row spoils one field and leaves the others valid, so the field reported can only be the
  // one spoilt.
  const struct {
    KrigingField field;
    const char* text;
    const char* problem;
  } cases[] = {
      {KrigingField::kModel, "0.1 Nug + 0.3 Sph(abc)",
       "The model cannot be read: term 2, \"0.3 Sph(abc)\": the range is not a number."},
      {KrigingField::kModel, "1 Sph(100) +",
       "The model cannot be read: term 2, \"\": the term is empty."},
      {KrigingField::kMean, "", "The mean of simple kriging must be a number."},
      {KrigingField::kMean, "1e999", "The mean of simple kriging must be a number."},
      {KrigingField::kNearest, "0",
       "Nearest takes a whole number of points from 1, or nothing for the default: all points up "
       "to 2000 of them, else the 30 nearest."},
      {KrigingField::kNearest, "2.5",
       "Nearest takes a whole number of points from 1, or nothing for the default: all points up "
       "to 2000 of them, else the 30 nearest."},
      {KrigingField::kNearest, "99999999999",
       "Nearest takes a whole number of points from 1, or nothing for the default: all points up "
       "to 2000 of them, else the 30 nearest."},
      {KrigingField::kRadius, "0",
       "The search radius must be a distance above 0, in metres, or nothing for none."},
      {KrigingField::kRadius, "10 m",
       "The search radius must be a distance above 0, in metres, or nothing for none."},
      {KrigingField::kMinimum, "-1",
       "Minimum takes a whole number of points, or nothing for none."},
      {KrigingField::kPerQuadrant, "four",
       "Per quadrant takes a whole number of points, or nothing for no quadrant rule."},
      {KrigingField::kCell, "-5",
       "The cell size must be a number above 0, or nothing for the default."},
      {KrigingField::kCell, "nan",
       "The cell size must be a number above 0, or nothing for the default."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    KrigingFieldTexts texts;
    // Simple kriging with a valid mean is the starting point: under another kind the mean would
    // not be read and its rows could not fail.
    texts.kind = KrigingKind::kSimple;
    texts.mean = "1";
    std::string* field = nullptr;
    switch (c.field) {
      case KrigingField::kModel:
        field = &texts.model;
        break;
      case KrigingField::kMean:
        field = &texts.mean;
        break;
      case KrigingField::kNearest:
        field = &texts.nearest;
        break;
      case KrigingField::kRadius:
        field = &texts.radius;
        break;
      case KrigingField::kMinimum:
        field = &texts.minimum;
        break;
      case KrigingField::kPerQuadrant:
        field = &texts.perQuadrant;
        break;
      case KrigingField::kCell:
      // No row uses kNone; it shares this branch so that the switch covers every enumerator and
      // `field` is set on each path.
      case KrigingField::kNone:
        field = &texts.cell;
        break;
    }
    *field = c.text;
    KrigingRequest request;
    // A value that differs from the default. Reading the empty `nearest` text sets the local copy
    // to 0, so finding 7 afterwards shows that a failure at a later field did not reach the
    // caller's request.
    request.neighbours = 7;
    std::string problem;
    EXPECT_EQ(ReadKrigingFields(texts, request, problem), c.field);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(request.neighbours, 7);
    EXPECT_FALSE(request.grid.has_value());
  }
}

// Two properties at three kept points. Zn is complete, while pH lacks its second value, and the
// missing count and the overflow column 4 belong to pH alone, so that a mix-up between the
// properties shows. The frame is planar, and its last four numbers are the extent of the points: 0
// to 20 across and 5 to 7 up.
RunPoints TwoProperties() {
  RunPoints points;
  points.columns = {2, 4};
  points.names = {"Zn", "pH"};
  points.rows = {0, 1, 3};
  points.x = {0, 10, 20};
  points.y = {5, 6, 7};
  points.values = {{1, 2, 6}, {7, kNaN, 8}};
  points.variances = {7, 0.5};
  points.missingValues = true;
  points.leftOut.points = 1;
  points.leftOut.names = {"Zn", "pH"};
  points.leftOut.values = {0, 1};
  points.overflow.column = 4;
  points.frame = {false, 0, 0, 0, 5, 20, 7};
  return points;
}

TEST(KrigingWindowPointsTest, OnePropertyOfTheRunsPoints) {
  const RunPoints points = TwoProperties();
  const RunPoints zn = PropertyOfRunPoints(points, 0);
  EXPECT_EQ(zn.columns, std::vector<int>{2});
  EXPECT_EQ(zn.names, std::vector<CString>{"Zn"});
  EXPECT_EQ(zn.rows, points.rows);
  EXPECT_EQ(zn.x, points.x);
  EXPECT_EQ(zn.y, points.y);
  EXPECT_EQ(zn.values, (std::vector<std::vector<double>>{{1, 2, 6}}));
  EXPECT_EQ(zn.variances, std::vector<double>{7});
  EXPECT_FALSE(zn.missingValues);  // none of Zn's values is missing
  // The overflow is in column 4 and Zn is column 2, so it is not copied and the column keeps its
  // default of -1.
  EXPECT_EQ(zn.overflow.column, -1);
  EXPECT_EQ(zn.leftOut.points, 1);
  EXPECT_EQ(zn.frame.xMax, 20);
  const RunPoints ph = PropertyOfRunPoints(points, 1);
  // The count left out for pH is 1, which sets the flag; for Zn the count of 0 cleared it although
  // the run's flag is set.
  EXPECT_TRUE(ph.missingValues);
  EXPECT_EQ(ph.leftOut.values, std::vector<int32_t>{1});
  EXPECT_EQ(ph.overflow.column, 4);
  EXPECT_EQ(PropertyMean(points, 0), 3);
  // The NaN counts neither in the sum nor in the divisor: (7 + 8) / 2.
  EXPECT_EQ(PropertyMean(points, 1), 7.5);
  // In doubles this sum lies slightly above 0.3; ten significant digits round that away. The next
  // number has nine digits and stays whole.
  EXPECT_EQ(FieldNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(FieldNumber(1234567.25), "1234567.25");
}

// On planar data the points are where the run has them; on
// longitude/latitude the run's metres turn back into the degrees they came
// from, so that ToPlanar of them gives the metres again.
TEST(KrigingWindowPointsTest, PointsInTheDatasCoordinates) {
  RunPoints points = TwoProperties();
  std::vector<double> x, y;
  PropertyPointsInDataUnits(points, 1, x, y);
  EXPECT_EQ(x, (std::vector<double>{0, 20}));  // the point without pH is left out
  EXPECT_EQ(y, (std::vector<double>{5, 7}));

  const double lon[] = {8.5, 9.25, 8.51, 10.0}, lat[] = {47.0, 47.4, 48.9, 47.01};
  RunPoints degrees;
  // The frame's origin is the south-west corner of the four points, which reach 1.5 degrees east
  // and 1.9 north of it, far enough for the metres of a degree of longitude to change with
  // latitude.
  degrees.frame = {true, 8.5, 47.0, 8.5, 47.0, 10.0, 48.9};
  const TargetFrame frame = TargetFrameOf(degrees);
  // One property without values yet; the loop fills it in step with x and y, because the function
  // walks the values and takes the coordinates at the same index.
  degrees.values = {{}};
  for (int i = 0; i < 4; ++i) {
    double east = lon[i], north = lat[i];
    ToPlanar(frame, east, north);
    degrees.x.push_back(east);
    degrees.y.push_back(north);
    // Any number will do as the value, as long as it is not NaN, which would drop the point.
    degrees.values[0].push_back(i);
  }
  PropertyPointsInDataUnits(degrees, 0, x, y);
  // Must stop the test on a wrong size, since the loop below indexes four elements.
  ASSERT_EQ(x.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // 1e-11 of a degree of latitude is about a millionth of a metre, in line with the tolerance in
    // metres below.
    EXPECT_NEAR(x[i], lon[i], 1e-11) << i;
    EXPECT_NEAR(y[i], lat[i], 1e-11) << i;
    double east = x[i], north = y[i];
    ToPlanar(frame, east, north);
    EXPECT_NEAR(east, degrees.x[i], 1e-6) << i;
    EXPECT_NEAR(north, degrees.y[i], 1e-6) << i;
  }
}

TEST(SuggestedFileNameTest, BesideTheFileWithThePropertysName) {
  // The slash in the property's name would otherwise read as a directory separator, so it becomes
  // an underscore; the data file gives the directory and the stem.
  EXPECT_EQ(SuggestedFileName("/data/valley samples.txt", "NO3/l", "krige.tif"),
            "/data/valley samples-NO3_l-krige.tif");
  EXPECT_EQ(SuggestedFileName("/data/soil.svg", "Zn", "directions.png"),
            "/data/soil-Zn-directions.png");
  // Without a data file there is neither a directory nor a leading hyphen. Each of the eight
  // characters refused in file names becomes its own underscore, six of them in a row after the
  // "c".
  EXPECT_EQ(SuggestedFileName("", "a:b*c?\"<>|\\", "krige.png"), "a_b_c______-krige.png");
}

}  // namespace
