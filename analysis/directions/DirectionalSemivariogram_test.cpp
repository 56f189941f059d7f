#include "analysis/directions/DirectionalSemivariogram.h"

#include <gtest/gtest.h>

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
  if (status != SemivariogramStatus::kOk) return {"status " + std::to_string(int(status))};
  std::vector<Semivariogram> results;
  RunControl control;
  control.threads = threads;
  status = ComputeDirectionalSemivariograms(ReadRunPoints(table), rule, directions, results,
                                            control, path);
  if (status != SemivariogramStatus::kOk) return {"status " + std::to_string(int(status))};
  std::vector<std::string> texts;
  for (const Semivariogram& result : results) texts.push_back(ResultFileText(result));
  return texts;
}

ReferenceDirection ReferenceOf(const RunDirections& directions, size_t d) {
  return {directions.azimuths[d], directions.tolerance, directions.band.has_value(),
          directions.band.value_or(0)};
}

// Two points, the second at (dx, dy) from the first: whether their pair
// lies in the one direction, as its count in class 1 (interval 10, every
// pair up to 100 m in some class) says.
TEST(DirectionalSemivariogramTest, DirectionRule) {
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
      // |8| / 10 = 0.8 exactly, and cos of this tolerance is 0.8 exactly.
      {"exactly at the tolerance", 6, 8, 0, 36.86989764584402, {}, true},
      // ... and of this one 0.8000000000000002.
      {"just outside the tolerance", 6, 8, 0, 36.86989764584401, {}, false},
      // 8 / sqrt(128) rounds to 0.7071067811865475, cos(45 deg) to ...476.
      {"the diagonal at 45 degrees rounds out", 8, 8, 0, 45, {}, false},
      {"a tolerance of 90 takes the perpendicular", 10, 0, 0, 90, {}, true},
      {"on the band's edge", 3, 9, 0, 45, 3.0, true},
      {"just beyond the band", 3, 9, 0, 45, 2.999, false},
      {"a band of 0 keeps the axis", 0, 9, 0, 45, 0.0, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    char text[200];
    std::snprintf(text, sizeof text, "X Y V\n100 200 1\n%.17g %.17g 3\n", 100 + c.dx, 200 + c.dy);
    auto table = LoadPlanarTable(dir, "two.txt", text, {2});
    const std::vector<std::string> texts =
        DirectionTexts(*table, {10, 10, 100}, Fan({c.azimuth}, c.tolerance, c.band));
    ASSERT_EQ(texts.size(), 1u) << c.what << ": " << texts[0];
    EXPECT_EQ(texts[0], ReferenceText(*table, {10, 10, 100},
                                      ReferenceOf(Fan({c.azimuth}, c.tolerance, c.band), 0)))
        << c.what;
    const bool counted = texts[0].find("\n    10\t1\t") != std::string::npos;
    EXPECT_EQ(counted, c.in) << c.what << "\n" << texts[0];
  }
}

TEST(DirectionalSemivariogramTest, CoincidentPointsLieInEveryDirection) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "same.txt", "X Y V\n5 5 1\n5 5 4\n", {2});
  for (const std::string& text : DirectionTexts(*table, {10, 10, 100}, Fan({0, 60, 120}, 5))) {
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
    const size_t end = text.find('\n', at + 1);
    const size_t last = text.rfind(' ', end);
    text.replace(last + 1, end - last - 1, "NA");
    at = end;
  }
  // Coincident points lie in every direction.
  const size_t header = text.find('\n') + 1;
  text += text.substr(header, text.find('\n', header + 300) + 1 - header);
  auto table = LoadPlanarTable(dir, "points.txt", text, {2});
  const LagParameters lags{100, 100, 700};
  const RunDirections fans[] = {Fan({0, 45, 90, 135}), Fan({10, 100}, 30, 150.0),
                                Fan({0, 22.5, 45}, 40),
                                Fan({0, 20, 40, 60, 80, 100, 120, 140, 160}, 10)};
  for (const RunDirections& directions : fans) {
    std::vector<std::string> expected;
    for (size_t d = 0; d < directions.azimuths.size(); ++d) {
      expected.push_back(ReferenceText(*table, lags, ReferenceOf(directions, d)));
    }
    for (VectorUnit unit : VectorUnitsOfProcessor()) {
      const ChosenUnitScope chosen(unit);
      for (PairPath path : {PairPath::kAllPairs, PairPath::kGrid, PairPath::kCompactGrid}) {
        for (int threads : {1, 2, 3, 8, 33}) {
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
  EXPECT_NE(texts[1].find("\n  1000\t1\t"), std::string::npos) << texts[1];
}

TEST(DirectionalSemivariogramTest, ToleranceOf90IsTheOmnidirectionalRun) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(800), {2});
  const std::string plain = dir.Path("plain.svg");
  const std::string directional = dir.Path("dir.svg");
  ASSERT_EQ(RunToFile(*table, {120, 120, 1500}, plain.c_str()).outcome, RunOutcome::kWritten);
  const RunReport result =
      RunDirectionsToFiles(*table, {120, 120, 1500}, Fan({30}, 90), directional.c_str());
  ASSERT_EQ(result.outcome, RunOutcome::kWritten) << result.message.GetString();
  EXPECT_EQ(ReadTextFile(dir.Path("dir-az30.svg")), ReadTextFile(plain));
}

TEST(DirectionalSemivariogramTest, RunWritesOneFilePerDirection) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(300), {2});
  const RunDirections directions = Fan({0, 22.5, 90});
  std::vector<CString> paths;
  for (double azimuth : directions.azimuths) {
    paths.emplace_back(DirectionResultPath(dir.Path("points.svg"), azimuth).c_str());
  }
  const RunReport result =
      RunDirectionsToFiles(*table, {100, 100, 1000}, directions, dir.Path("points.svg").c_str());
  ASSERT_EQ(result.outcome, RunOutcome::kWritten) << result.message.GetString();
  EXPECT_EQ(result.message, "Output:" + paths[0] + "\nOutput:" + paths[1] + "\nOutput:" + paths[2]);
  EXPECT_EQ(result.written, paths);
  ASSERT_EQ(result.semivariograms.size(), 3u);
  for (size_t d = 0; d < 3; ++d) {
    EXPECT_EQ(ReadTextFile(paths[d].str()),
              ReferenceText(*table, {100, 100, 1000}, ReferenceOf(directions, d)));
  }
  EXPECT_EQ(paths[1], dir.Path("points-az22.5.svg").c_str());
}

TEST(DirectionalSemivariogramTest, FailedWriteLeavesNoFile) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(100), {2});
  FakeResultFileSystem files(FakeResultFileSystem::Fault::kBufferedWrite);
  const RunReport result = RunDirectionsToFiles(*table, {100, 100, 1000}, Fan({0, 90}),
                                                dir.Path("a.svg").c_str(), &files);
  EXPECT_EQ(result.outcome, RunOutcome::kCannotWrite);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "only the point file";
}

TEST(DirectionalSemivariogramTest, UnsoundDirectionsAreRefused) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", RandomPlanarPoints(50), {2});
  const std::pair<RunDirections, const char*> cases[] = {
      {Fan({}), "A directional run needs at least one azimuth."},
      {Fan({0}, 0), "The angular tolerance must be greater than 0 and at most 90 degrees."},
      {Fan({0}, 91), "The angular tolerance must be greater than 0 and at most 90 degrees."},
      {Fan({180}), "An azimuth must lie from 0 up to 180 degrees."},
      {Fan({45, 45}), "The azimuths must be distinct and in ascending order."},
      {Fan({0}, 10, -1.0), "The band must be a finite number of metres that is not negative."},
  };
  for (const auto& [directions, message] : cases) {
    const RunReport result =
        RunDirectionsToFiles(*table, {100, 100, 1000}, directions, dir.Path("a.svg").c_str());
    EXPECT_EQ(result.outcome, RunOutcome::kRefused);
    EXPECT_EQ(result.message, message);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "only the point file";
}

TEST(DirectionalSemivariogramTest, AzimuthsAndPaths) {
  EXPECT_EQ(ReducedAzimuth(180), 0);
  EXPECT_EQ(ReducedAzimuth(225), 45);
  EXPECT_EQ(ReducedAzimuth(-45), 135);
  EXPECT_EQ(ReducedAzimuth(-1e-20), 0);
  EXPECT_EQ(DirectionResultPath("/d/wells.svg", 45), "/d/wells-az45.svg");
  EXPECT_EQ(DirectionResultPath("o.svg", 22.5), "o-az22.5.svg");
  EXPECT_EQ(DirectionResultPath("out", 0), "out-az0.svg");
}

}  // namespace
