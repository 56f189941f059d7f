/*
 * Checks directional runs against a reference loop by comparing whole result texts, so that a
 * wrong count, sum or printed digit shows up. The tests on tables load points into a scratch
 * directory, build their directions with Fan and take one of two ways. DirectionTexts calls the
 * computation itself and returns texts, while RunDirectionsToFiles also covers refusals, messages
 * and the files written. Vector units, pair paths and thread counts are looped over inside the
 * tests because the results must not depend on them. The last tests need no table and check
 * azimuths, labels, paths and sines directly.
 */
#include "analysis/directions/DirectionalSemivariogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/result/ResultFile.h"
#include "analysis/testing/EveryVectorUnit.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/ReferenceText.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/TestTables.h"

namespace {

// Nothing is checked here, so the tests of refusals can build unsound directions with it as well.
// The default tolerance of 22.5 makes azimuths 45 degrees apart meet edge to edge.
RunDirections Fan(std::vector<double> azimuths, double tolerance = 22.5,
                  std::optional<double> band = std::nullopt) {
  RunDirections directions;
  directions.azimuths = std::move(azimuths);
  directions.tolerance = tolerance;
  directions.band = band;
  return directions;
}

// The result texts of a directional run of `table`, one per direction, or
// the status when it is refused.
std::vector<std::string> DirectionTexts(const CDataFile& table, const LagParameters& lags,
                                        const RunDirections& directions, int threads = 0,
                                        PairPath path = PairPath::kChosen) {
  LagRule rule;
  SemivariogramStatus status =
      CheckLagRule(table, lags, &rule, static_cast<int32_t>(directions.azimuths.size()));
  // A failure comes back as a single text with the status number, so that a comparison with the
  // expected texts fails and shows it.
  if (status != SemivariogramStatus::kOk) return {"status " + std::to_string(int(status))};
  std::vector<Semivariogram> results;
  RunControl control;
  control.threads = threads;
  // The points are read afresh for each call, because the run takes them by value and hands them
  // on to the kernel.
  status = ComputeDirectionalSemivariograms(ReadRunPoints(table), rule, directions, results,
                                            control, path);
  if (status != SemivariogramStatus::kOk) return {"status " + std::to_string(int(status))};
  std::vector<std::string> texts;
  for (const Semivariogram& result : results) texts.push_back(ResultFileText(result));
  return texts;
}

// The flag keeps "no band" apart from a band of 0, which is a real limit that leaves only pairs on
// the axis. Both give 0 as the last field.
ReferenceDirection ReferenceOf(const RunDirections& directions, size_t d) {
  return {directions.azimuths[d], directions.tolerance, directions.band.has_value(),
          directions.band.value_or(0)};
}

// Two points, the second at (dx, dy) from the first: whether their pair
// lies in the one direction, as its count in class 1 (interval 10, every
// pair up to 100 m in some class) says.
TEST(DirectionalSemivariogramTest, DirectionRule) {
  // Azimuths turn from North (+y) towards East (+x). The offsets are 6 to 11.4 long, which the
  // class at lag 10 takes, so the direction alone decides. For example, (3, 9) at azimuth 0 is
  // 18.4 degrees off the axis, well within 45, and 3 to its side, so a band of 3.0 takes it and
  // 2.999 does not. The margin cases step about 1e-14 degrees inside the true angle, which still
  // counts, and then about 4e-11, which does not.
  struct Case {
    const char* what;
    double dx, dy;
    double azimuth, tolerance;
    std::optional<double> band;
    bool in;
  } cases[] = {
      {"on the axis, North", 0, 10, 0, 22.5, {}, true},
      {"on the axis, South: the same direction", 0, -10, 0, 22.5, {}, true},
      {"at right angles", 10, 0, 0, 22.5, {}, false},
      {"East at azimuth 90", 10, 0, 90, 22.5, {}, true},
      {"North-east at 45", 7, 7, 45, 1, {}, true},
      {"North-west at 135", -7, 7, 135, 1, {}, true},
      {"North-west is not 45", -7, 7, 45, 22.5, {}, false},
      // atan(6 / 8) is 36.869897645844021 degrees.
      {"at the tolerance", 6, 8, 0, 36.86989764584402, {}, true},
      {"nearer the edge than its margin", 6, 8, 0, 36.86989764584401, {}, true},
      {"beyond the margin", 6, 8, 0, 36.8698976458, {}, false},
      // Exactly on an edge, whatever the rounding of the sines and cosines.
      {"the diagonal at tolerance 45", 8, 8, 0, 45, {}, true},
      {"the diagonal at azimuth 90", 7, 7, 90, 45, {}, true},
      {"the other diagonal at azimuth 90", 7, -7, 90, 45, {}, true},
      {"North on an edge of azimuth 45", 0, 10, 45, 45, {}, true},
      {"East on an edge of azimuth 135", 10, 0, 135, 45, {}, true},
      {"East on an edge of azimuth 30, tolerance 60", 10, 0, 30, 60, {}, true},
      {"East on an edge of azimuth 150, tolerance 60", 10, 0, 150, 60, {}, true},
      {"East on an edge of azimuth 120, tolerance 30", 10, 0, 120, 30, {}, true},
      {"North outside azimuth 120, tolerance 30", 0, 10, 120, 30, {}, false},
      {"North on an edge of azimuth 120, tolerance 60", 0, 10, 120, 60, {}, true},
      {"a tolerance of 90 takes the perpendicular", 10, 0, 0, 90, {}, true},
      {"on the band's edge", 3, 9, 0, 45, 3.0, true},
      {"just beyond the band", 3, 9, 0, 45, 2.999, false},
      {"on the band's edge at azimuth 90", 9, 3, 90, 45, 3.0, true},
      {"just beyond the band at azimuth 90", 9, 3, 90, 45, 2.999, false},
      {"on the band's edge at azimuth 30", 0, 6, 30, 60, 3.0, true},
      // 10 cos 45 rounds to 7.0710678118654755.
      {"nearer the band's edge than its margin", 10, 0, 45, 45, 7.071067811865475, true},
      {"beyond the band's margin", 10, 0, 45, 45, 7.07106781186, false},
      {"a band of 0 keeps the axis", 0, 9, 0, 45, 0.0, true},
      {"a band of 0 keeps the axis at azimuth 90", 9, 0, 90, 45, 0.0, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    char text[200];
    // The offsets are whole numbers, so adding them to 100 and 200 and subtracting again is exact.
    // A case on an edge is therefore not moved off it by its coordinates.
    std::snprintf(text, sizeof text, "X Y V\n100 200 1\n%.17g %.17g 3\n", 100 + c.dx, 200 + c.dy);
    auto table = LoadPlanarTable(dir, "two.txt", text, {2});
    // Cases on an edge hang on the last bits of a few products, so each is repeated for the vector
    // units of this processor.
    for (VectorUnit unit : VectorUnitsOfProcessor()) {
      const ChosenUnitScope chosen(unit);
      const std::vector<std::string> texts =
          DirectionTexts(*table, {10, 10, 100}, Fan({c.azimuth}, c.tolerance, c.band));
      ASSERT_EQ(texts.size(), 1u) << c.what << ": " << texts[0];
      // This compares the run with the reference, while the check of c.in below compares both with
      // the answer written in the table. An error shared by run and reference would pass here and
      // fail there.
      EXPECT_EQ(texts[0], ReferenceText(*table, {10, 10, 100},
                                        ReferenceOf(Fan({c.azimuth}, c.tolerance, c.band), 0)))
          << c.what << ", " << VectorUnitName(unit);
      // The line break and the padding tie the match to the start of a row, so a 10 elsewhere in
      // the text does not count. Two points make one pair, hence the count of 1.
      const bool counted = texts[0].find("\n    10\t1\t") != std::string::npos;
      EXPECT_EQ(counted, c.in) << c.what << ", " << VectorUnitName(unit) << "\n" << texts[0];
    }
  }
}

// A separation of (0, 0) has no azimuth, so it must not be lost to a narrow window. The windows
// here are 5 degrees to either side of axes 60 degrees apart and share no azimuth, yet each must
// count the pair.
TEST(DirectionalSemivariogramTest, CoincidentPointsLieInEveryDirection) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "same.txt", "X Y V\n5 5 1\n5 5 4\n", {2});
  for (const std::string& text : DirectionTexts(*table, {10, 10, 100}, Fan({0, 60, 120}, 5))) {
    // Half the squared difference of the values 1 and 4 is 9 / 2 = 4.5, at lag 0 and from one
    // pair.
    EXPECT_NE(text.find("\n     0\t1\t4.50000000\t"), std::string::npos) << text;
  }
}

// Every direction of every path, thread count and vector unit against the
// reference loop, byte for byte, with missing values and with a band.
TEST(DirectionalSemivariogramTest, MatchesReferenceOnEveryPath) {
  ScratchDir dir;
  std::string text = RandomPlanarPoints(1500);
  // A missing value every so often.
  for (size_t at = text.find('\n', 200); at != std::string::npos && at + 60 < text.size();
       at = text.find('\n', at + 997)) {
    // The search stands on a line break, so this finds the end of the row after it. The last blank
    // before that end starts the value, which leaves the coordinates of the row untouched.
    const size_t end = text.find('\n', at + 1);
    const size_t last = text.rfind(' ', end);
    text.replace(last + 1, end - last - 1, "NA");
    // The replacement may have changed the length of the row, so this is only roughly its end.
    // That is enough, since the search goes on 997 characters later.
    at = end;
  }
  // Coincident points lie in every direction.
  const size_t header = text.find('\n') + 1;
  // Appends the rows from the first data row to the first line end at least 300 characters on, so
  // that each has a twin at distance 0. The text has to end in a line break, or the first copy
  // would join the last row.
  text += text.substr(header, text.find('\n', header + 300) + 1 - header);
  auto table = LoadPlanarTable(dir, "points.txt", text, {2});
  const LagParameters lags{100, 100, 700};
  // The first and last fans cover the half circle with windows that just touch. The second leaves
  // gaps and adds a band. The third overlaps, so one pair can count in several directions: at
  // azimuth 20 it lies within 40 degrees of all three axes.
  const RunDirections fans[] = {Fan({0, 45, 90, 135}), Fan({10, 100}, 30, 150.0),
                                Fan({0, 22.5, 45}, 40),
                                Fan({0, 20, 40, 60, 80, 100, 120, 140, 160}, 10)};
  for (const RunDirections& directions : fans) {
    std::vector<std::string> expected;
    for (size_t d = 0; d < directions.azimuths.size(); ++d) {
      // The reference takes one direction at a time and knows nothing of units, paths or threads,
      // so one set of texts serves all the loops below.
      expected.push_back(ReferenceText(*table, lags, ReferenceOf(directions, d)));
    }
    for (VectorUnit unit : VectorUnitsOfProcessor()) {
      const ChosenUnitScope chosen(unit);
      for (PairPath path : {PairPath::kAllPairs, PairPath::kGrid, PairPath::kCompactGrid}) {
        for (int threads : {1, 2, 3, 8, 33}) {
          // The texts must be equal, not merely close, so however the pairs are divided among
          // threads, the sums have to come to the same printed digits.
          EXPECT_EQ(DirectionTexts(*table, lags, directions, threads, path), expected)
              << directions.azimuths.size() << " directions, path " << int(path) << ", " << threads
              << " threads, " << VectorUnitName(unit);
        }
      }
    }
  }
}

// Longitude/latitude points: the separations are the run's local metres,
// east and north.
TEST(DirectionalSemivariogramTest, LongitudeLatitudeAgainstReference) {
  ScratchDir dir;
  const std::string text =
      "Lon Lat V\n10.000 50.000 1\n10.000 50.010 2\n10.015 50.000 4\n10.010 50.007 7\n"
      "9.990 50.004 11\n";
  const std::string path = dir.Path("lonlat.txt");
  WriteTextFile(path, text);
  CDataFile table;
  ASSERT_GE(table.Load(path.c_str()), 0);
  table.SetCoordType(CDataFile::kLonLat);
  table.SetCoordCols(0, 1);
  // The first two columns serve as coordinates and are taken out of the choice, which leaves V as
  // the value.
  table.SetSelect(0, CDataFile::kNotChosen);
  table.SetSelect(1, CDataFile::kNotChosen);
  table.SetSelect(2, CDataFile::kChosen);
  const LagParameters lags{500, 500, 3000};
  const RunDirections directions = Fan({0, 90});
  const std::vector<std::string> texts = DirectionTexts(table, lags, directions);
  ASSERT_EQ(texts.size(), 2u) << texts[0];
  for (size_t d = 0; d < 2; ++d) {
    EXPECT_EQ(texts[d], ReferenceText(table, lags, ReferenceOf(directions, d))) << d;
  }
  // Due north (1.1 km) at azimuth 0, due east (1.07 km) at 90.
  EXPECT_NE(texts[0].find("\n  1000\t1\t"), std::string::npos) << texts[0];
  // A degree of longitude shrinks with the cosine of the latitude: 0.015 degrees at 50 North are
  // about 0.015 x 111.3 km x 0.643 = 1.07 km. That is nearer to the lag of 1000 than to 500 or
  // 1500.
  EXPECT_NE(texts[1].find("\n  1000\t1\t"), std::string::npos) << texts[1];
}

// A tolerance of 90 degrees has a cosine of exactly 0, so no pair falls outside the window,
// whatever the axis. The azimuth of 30 is used because it is not along x or y, where a product
// would vanish anyway.
TEST(DirectionalSemivariogramTest, ToleranceOf90IsTheOmnidirectionalRun) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(800), {2});
  const std::string plain = dir.Path("plain.svg");
  const std::string directional = dir.Path("dir.svg");
  ASSERT_EQ(RunToFile(*table, {120, 120, 1500}, plain.c_str()).outcome, RunOutcome::kWritten);
  const RunReport result =
      RunDirectionsToFiles(*table, {120, 120, 1500}, Fan({30}, 90), directional.c_str());
  ASSERT_EQ(result.outcome, RunOutcome::kWritten) << result.message.GetString();
  // The whole files are compared, so a directional result must not differ from a plain one even by
  // a mention of its direction.
  EXPECT_EQ(ReadTextFile(dir.Path("dir-az30.svg")), ReadTextFile(plain));
}

TEST(DirectionalSemivariogramTest, RunWritesOneFilePerDirection) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(300), {2});
  const RunDirections directions = Fan({0, 22.5, 90});
  std::vector<CString> paths;
  for (const std::string& path :
       DirectionResultPaths(dir.Path("points.svg"), directions.azimuths)) {
    paths.emplace_back(path);
  }
  const RunReport result =
      RunDirectionsToFiles(*table, {100, 100, 1000}, directions, dir.Path("points.svg").c_str());
  ASSERT_EQ(result.outcome, RunOutcome::kWritten) << result.message.GetString();
  // The message and the list of written files follow the order of the azimuths, one entry for
  // each.
  EXPECT_EQ(result.message, "Output:" + paths[0] + "\nOutput:" + paths[1] + "\nOutput:" + paths[2]);
  EXPECT_EQ(result.written, paths);
  ASSERT_EQ(result.semivariograms.size(), 3u);
  for (size_t d = 0; d < 3; ++d) {
    EXPECT_EQ(ReadTextFile(paths[d].str()),
              ReferenceText(*table, {100, 100, 1000}, ReferenceOf(directions, d)));
  }
  // The expected paths come from DirectionResultPaths itself, so one name is spelled out here to
  // pin the form of the names.
  EXPECT_EQ(paths[1], dir.Path("points-az22.5.svg").c_str());
}

TEST(DirectionalSemivariogramTest, FailedWriteLeavesNoFile) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(100), {2});
  // The fault is passed in with the file system, so the write fails the same way on any machine.
  FakeResultFileSystem files(FakeResultFileSystem::Fault::kBufferedWrite);
  const RunReport result = RunDirectionsToFiles(*table, {100, 100, 1000}, Fan({0, 90}),
                                                dir.Path("a.svg").c_str(), &files);
  EXPECT_EQ(result.outcome, RunOutcome::kCannotWrite);
  // The directory held only points.txt before the run, so a half-written result or a leftover
  // temporary file would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "only the point file";
}

TEST(DirectionalSemivariogramTest, UnsoundDirectionsAreRefused) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(50), {2});
  // Each message is compared in full, so a case also shows which check answers. With 3 directions,
  // 1e9 + 1 classes each make 3,000,000,003, over the limit only through the directions, and the
  // message names them. In the last case the quotient is about 1e44, too large for a single
  // direction, so the message speaks of interval and distance alone.
  const struct {
    RunDirections directions;
    LagParameters lags;
    const char* message;
  } cases[] = {
      {Fan({}), {100, 100, 1000}, "A directional run needs at least one azimuth."},
      {Fan({0}, 0),
       {100, 100, 1000},
       "The angular tolerance must be greater than 0 and at most 90 degrees."},
      {Fan({0}, 91),
       {100, 100, 1000},
       "The angular tolerance must be greater than 0 and at most 90 degrees."},
      {Fan({180}), {100, 100, 1000}, "An azimuth must lie from 0 up to 180 degrees."},
      {Fan({45, 45}), {100, 100, 1000}, "The azimuths must be distinct and in ascending order."},
      {Fan({0}, 10, -1.0),
       {100, 100, 1000},
       "The band must be a finite number of metres that is not negative."},
      // 1e9 + 1 lag classes fit, three times as many do not.
      {Fan({0, 45, 90}),
       {1, 1, 1e9},
       "Too many lag classes: the directions times the lag classes of each (the maximum "
       "distance divided by the interval, plus 1) give more than 2147483646 classes. Enter a "
       "larger interval, a smaller maximum distance or fewer directions."},
      {Fan({0, 45, 90}),
       {1e-30f, 1e-30f, 1e14f},
       "Too many lag classes: the maximum distance divided by the interval gives more than "
       "2147483646 classes. Enter a larger interval or a smaller maximum distance."},
  };
  for (const auto& c : cases) {
    const RunReport result =
        RunDirectionsToFiles(*table, c.lags, c.directions, dir.Path("a.svg").c_str());
    EXPECT_EQ(result.outcome, RunOutcome::kRefused);
    EXPECT_EQ(result.message, c.message);
  }
  // Checked once after all the cases: a refusal must come before any file is created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "only the point file";
}

// A run whose directions hold no pair says why: no pair lies in them, or,
// where the lag parameters leave every pair out, what it says without
// directions.
TEST(DirectionalSemivariogramTest, DirectionsWithoutPairsSaySo) {
  ScratchDir dir;
  // Pairs 10, 20 and 30 m apart, all along x.
  auto table = LoadPlanarTable(dir, "points.txt", kWorkedExample, {2});
  // An empty noPair means that at least one direction holds a pair, so azimuth 90 is enough in the
  // fan {0, 90}. Where the lags already leave out every pair, that reason wins over the direction:
  // with interval 4, band width 1 and maximum 12, the pair at 10 m lies between the classes at 8
  // and 12, and those at 20 and 30 m are too far apart.
  const struct {
    RunDirections directions;
    LagParameters lags;
    const char* noPair;
  } cases[] = {
      {Fan({0}, 10),
       {10, 10, 40},
       "No pair of points fell into a lag class: no pair lies in the direction, though other "
       "pairs are at the distances of its lag classes."},
      {Fan({0, 20}, 10),
       {10, 10, 40},
       "No pair of points fell into a lag class: no pair lies in any of the directions, though "
       "other pairs are at the distances of their lag classes."},
      {Fan({90}, 10), {10, 10, 40}, ""},
      {Fan({0, 90}, 10), {10, 10, 40}, ""},
      {Fan({0}, 10, 0.0),
       {10, 10, 40},
       "No pair of points fell into a lag class: no pair lies in the direction, though other "
       "pairs are at the distances of its lag classes."},
      {Fan({90}, 10),
       {10, 10, 5},
       "No pair of points fell into a lag class: every pair is at least the maximum distance "
       "(5 m) apart."},
      {Fan({0}, 10),
       {10, 0, 40},
       "No pair of points fell into a lag class: the band width is 0, so no class can take a "
       "pair."},
      {Fan({0, 90}, 10),
       {4, 1, 12},
       "No pair of points fell into a lag class: every pair is at least the maximum distance "
       "(12 m) apart or lies between the bands of the lag classes (band width 1 m, interval 4 "
       "m)."},
  };
  for (const auto& c : cases) {
    const RunReport result =
        RunDirectionsToFiles(*table, c.lags, c.directions, dir.Path("p.svg").c_str());
    // Having no pairs is not a failure. The files are written all the same, and the explanation
    // comes separately in noPair.
    ASSERT_EQ(result.outcome, RunOutcome::kWritten) << result.message.GetString();
    EXPECT_EQ(result.noPair, c.noPair);
  }
}

TEST(DirectionalSemivariogramTest, AzimuthsAndPaths) {
  // Azimuths name lines without a sense, so they repeat every 180 degrees. The remainder keeps the
  // sign of its input, so -45 stays -45 and gains 180 to give 135. For -1e-20 that sum rounds to
  // 180, which has to become 0 to stay in range.
  EXPECT_EQ(ReducedAzimuth(180), 0);
  EXPECT_EQ(ReducedAzimuth(225), 45);
  EXPECT_EQ(ReducedAzimuth(-45), 135);
  EXPECT_EQ(ReducedAzimuth(-1e-20), 0);
  using Paths = std::vector<std::string>;
  EXPECT_EQ(DirectionResultPaths("/d/wells.svg", {45}), Paths{"/d/wells-az45.svg"});
  EXPECT_EQ(DirectionResultPaths("o.svg", {0, 22.5, 112.5}),
            (Paths{"o-az0.svg", "o-az22.5.svg", "o-az112.5.svg"}));
  // A path without the .svg ending loses nothing and still gets the ending.
  EXPECT_EQ(DirectionResultPaths("out", {0}), Paths{"out-az0.svg"});
  // Azimuths that "%g" prints alike get the digits that tell them apart;
  // the others keep their names.
  EXPECT_EQ(DirectionResultPaths("o.svg", {10, 100.0001, 100.0004, 150}),
            (Paths{"o-az10.svg", "o-az100.0001.svg", "o-az100.0004.svg", "o-az150.svg"}));
  // With 6 digits the first three all print as "1", and with 7 they still do. At 8 digits they
  // part, while 1.5 was never like another label and stays at 6.
  EXPECT_EQ(AzimuthLabels({1.0000001, 1.0000002, 1.0000003, 1.5}),
            (Paths{"1.0000001", "1.0000002", "1.0000003", "1.5"}));
  // The two part at 10 digits. Both are then printed with 10, but "%g" drops trailing zeros, so
  // the first is still "100".
  EXPECT_EQ(AzimuthLabels({100, 100.0000004}), (Paths{"100", "100.0000004"}));
  // Neighbouring doubles: as many digits as it takes, up to 17.
  const double next = std::nextafter(45.0, 46.0);
  const Paths labels = AzimuthLabels({45, next});
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_NE(labels[0], labels[1]);
  EXPECT_EQ(std::strtod(labels[0].c_str(), nullptr), 45);
  // The neighbour lies about 7.1e-15 above 45. It first prints differently at 16 digits, as
  // 45.00000000000001, which is about 1.4 spacings above 45 and so reads back as this same double.
  EXPECT_EQ(std::strtod(labels[1].c_str(), nullptr), next);
}

// The sines and cosines are those of the angles in degrees: exact at
// multiples of 90, and the same numbers for azimuths that mirror each other.
TEST(DirectionalSemivariogramTest, SinesAndCosinesOfDegrees) {
  RunDirections fan;
  fan.azimuths = {0, 30, 45, 60, 90, 120, 135, 150};
  // With 90 the cosine of the tolerance must be exactly 0, which is checked below. A tiny positive
  // value could shut out pairs at right angles to the axis.
  fan.tolerance = 90;
  const std::vector<PairDirection> d = PairDirectionsOf(fan);
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[0].sinAzimuth, 0);
  EXPECT_EQ(d[0].cosAzimuth, 1);
  EXPECT_EQ(d[4].sinAzimuth, 1);
  EXPECT_EQ(d[4].cosAzimuth, 0);
  // A negative zero equals 0 in the comparison above, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(d[4].cosAzimuth));
  EXPECT_EQ(d[0].cosTolerance, 0);
  // These compare for equality on purpose. A pair on a diagonal is on the edge of a 45 degree
  // window only if both products round alike.
  EXPECT_EQ(d[2].sinAzimuth, d[2].cosAzimuth);
  EXPECT_EQ(d[6].sinAzimuth, -d[6].cosAzimuth);
  EXPECT_EQ(d[2].sinAzimuth, d[6].sinAzimuth);
  // 30 and 60 swap, 30 and 150 negate the cosine, 60 and 120 too.
  EXPECT_EQ(d[1].sinAzimuth, d[3].cosAzimuth);
  EXPECT_EQ(d[1].cosAzimuth, d[3].sinAzimuth);
  EXPECT_EQ(d[1].sinAzimuth, d[7].sinAzimuth);
  EXPECT_EQ(d[1].cosAzimuth, -d[7].cosAzimuth);
  EXPECT_EQ(d[3].sinAzimuth, d[5].sinAzimuth);
  EXPECT_EQ(d[3].cosAzimuth, -d[5].cosAzimuth);
  // Only close to 0.5, because the angle in radians is rounded. The symmetries above hold exactly
  // since mirrored angles go through the same radians.
  EXPECT_NEAR(d[1].sinAzimuth, 0.5, 1e-16);
  // The cosine of a tolerance is the sine of the rest of 90 degrees.
  for (double tolerance : {10.0, 22.5, 45.0, 60.0, 80.0}) {
    fan.tolerance = tolerance;
    // This azimuth has the window's edge along East. For a tolerance of 60 it is 30, and both the
    // cosine of 60 and the sine of 30 come from the sine of the same 30 degrees in radians, so
    // they agree to the last bit.
    fan.azimuths = {90 - tolerance};
    const PairDirection t = PairDirectionsOf(fan).front();
    EXPECT_EQ(t.cosTolerance, t.sinAzimuth) << tolerance;
  }
}

}  // namespace
