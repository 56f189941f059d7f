// The kriging files: -krige.tsv read back as a point file, the GeoTIFF read
// back through GDAL, write failures; the targets of a grid and of a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/kriging/GeoTiffReadBack.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/kriging/KrigingTargets.h"
#include "analysis/kriging/KrigingTestSupport.h"
#include "analysis/kriging/KrigingTsvWriter.h"
#include "analysis/testing/TestTables.h"
#include "core/testing/ScratchDir.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KrigingTsvTest, NumbersAsPrintfWithTenDigitsAndNA) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 2000; ++i) {
    // The cast truncates toward zero, so the powers run from -39 to 39 and bring up both notations
    // of %g, which at ten digits turns to an exponent below 1e-4 and from 1e10 on. The seed is
    // fixed, so a failing value comes back on the next run.
    const double value = unit(random) * std::pow(10.0, static_cast<int>(unit(random) * 40));
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.10g", value);
    std::string text;
    AppendKrigingNumber(text, value);
    ASSERT_EQ(text, expected);
  }
  // Negative zero keeps its sign and prints as -0, and 123456789012 has more than ten digits, so
  // it becomes 1.23456789e+11.
  for (double value : {0.0, -0.0, 1e-300, 123456789012.0, 0.1, 2.5e-7}) {
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.10g", value);
    std::string text;
    AppendKrigingNumber(text, value);
    EXPECT_EQ(text, expected);
  }
  std::string na;
  AppendKrigingNumber(na, kNaN);
  EXPECT_EQ(na, "NA");
}

// Two properties onto a 4 x 3 grid: the file opens as a point file with
// X, Y and NAME, NAME_var per property, NA a missing cell.
TEST(KrigingTsvTest, FileIsAPointFile) {
  ScratchDir dir;
  const double nan = kNaN;
  const RunPoints points =
      PointsOf({0, 40, 0, 40, 20}, {0, 0, 30, 30, 15}, {{1, 2, 3, 4, 5}, {2, nan, 6, 8, 1}});
  // The grid below brings no extent of its own, so these bounds supply it: 40 by 30 in cells of 10
  // makes 4 columns and 3 rows.
  TargetFrame frame;
  frame.bounds = {0, 0, 40, 30};
  KrigingRequest request;
  request.grid = KrigingGrid{10, 10, std::nullopt};
  // The centre (5, 15) is 15 from (20, 15) and 15.8 from the two left corners, so it has no
  // estimate, and neither has (35, 15). For B, (35, 5) is missing as well, because the one point
  // in its reach, (40, 0), has no value there.
  request.searchRadius = 12;
  const std::string path = dir.Path("points-krige.tsv");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  KrigingTsvWriter tsv(file);
  KeptRows kept;
  const KrigingReport report =
      KrigeProperties(points, frame, {ModelOf("1 Exp(20)"), ModelOf("0.2 Nug + 1 Sph(30)")},
                      request, {&tsv, &kept}, {});
  // The stream belongs to the test and not to the writer. Closing it flushes what is still
  // buffered; reading the file before that could find it cut short.
  ASSERT_EQ(std::fclose(file), 0);
  ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  const std::string text = ReadTextFile(path);
  EXPECT_EQ(text.substr(0, text.find('\n')), "X\tY\tA\tA_var\tB\tB_var");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  CDataFile table;
  ASSERT_EQ(table.Load(path.c_str()), 12);
  ASSERT_EQ(table.GetCols(), 6);
  EXPECT_EQ(std::string(table.GetName(3).GetString()), "A_var");
  int missing = 0;
  for (int row = 0; row < 12; ++row) {
    // Centres such as 5 and 15 survive ten printed digits unchanged, so they compare exactly. The
    // estimates are rounded in the text and need the tolerances below.
    EXPECT_EQ(table.GetValue(row, 0), kept.x[row]);
    EXPECT_EQ(table.GetValue(row, 1), kept.y[row]);
    for (int p = 0; p < 2; ++p) {
      const double expected = kept.prediction[p][row];
      if (std::isnan(expected)) {
        // X and Y take columns 0 and 1, so property p has its estimate in column 2 + 2p and its
        // variance in 3 + 2p; B is in 4 and 5.
        EXPECT_TRUE(table.IsMissing(row, 2 + 2 * p));
        ++missing;
      } else {
        EXPECT_NEAR(table.GetValue(row, 2 + 2 * p), expected, 1e-9 * (1 + std::fabs(expected)));
        EXPECT_NEAR(table.GetValue(row, 3 + 2 * p), kept.variance[p][row], 1e-9);
      }
    }
  }
  EXPECT_GT(missing, 0);  // cells farther than 12 m from every point
}

// Makes a stream whose writes fail with ENOSPC, through glibc's fopencookie. The caller closes it.
std::FILE* FullDisk() {
  cookie_io_functions_t io = {};
  io.write = [](void*, const char*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  std::FILE* full = fopencookie(nullptr, "w", io);
  // Without a buffer a write reaches the callback at once. With one, short writes would appear to
  // succeed and the error would surface only at a flush or at the close.
  std::setvbuf(full, nullptr, _IONBF, 0);
  return full;
}

TEST(KrigingTsvTest, WriteFailureGivesErrnosReason) {
  const RunPoints points = RandomRunPoints(20, 4);
  TargetFrame frame;
  frame.bounds = {0, 0, 1000, 800};
  KrigingRequest request;
  request.grid = KrigingGrid{};
  std::FILE* full = FullDisk();
  KrigingTsvWriter tsv(full);
  const KrigingReport report =
      KrigeProperties(points, frame, {ModelOf("1 Exp(200)")}, request, {&tsv}, {});
  std::fclose(full);
  EXPECT_EQ(report.status, KrigingStatus::kWriteFailed);
  // This is an index into the writer list, so 0 names the first writer and does not mean success;
  // the status has to be read first.
  EXPECT_EQ(report.failedWriter, 0);
  EXPECT_EQ(report.problem, "No space left on device");
}

TEST(KrigingGeoTiffTest, ReadBackThroughGdal) {
  ScratchDir dir;
  const RunPoints points = RandomRunPoints(80, 7, 2);
  TargetFrame frame;
  frame.bounds = {0, 0, 1000, 800};
  KrigingRequest request;
  // 500 / 25 gives 20 columns and 300 / 20 gives 15 rows. Unequal cell sides and unequal counts
  // make a swap of x and y visible.
  request.grid = KrigingGrid{25, 20, KrigingExtent{100, 200, 600, 500}};
  request.searchRadius = 90;
  request.crs = "EPSG:32632";
  const std::string path = dir.Path("points-krige.tif");
  KrigingGeoTiffWriter tiff(path);
  KeptRows kept;
  const KrigingReport report =
      KrigeProperties(points, frame, {ModelOf("1 Exp(200)"), ModelOf("0.1 Nug + 1 Gau(150)")},
                      request, {&tiff, &kept}, {});
  ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  // The file can be read while tiff is still in scope, because a successful run has called Finish,
  // and that closes the dataset.
  const GeoTiffRaster raster = ReadGeoTiff(path);
  EXPECT_EQ(raster.columns, 20);
  EXPECT_EQ(raster.rows, 15);
  ASSERT_EQ(raster.bands, 4);
  const double transform[6] = {100, 25, 0, 500, 0, -20};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(raster.transform[k], transform[k]) << k;
  EXPECT_EQ(raster.authority, "EPSG:32632");
  EXPECT_EQ(raster.names, (std::vector<std::string>{"A", "A_var", "B", "B_var"}));
  int missing = 0;
  for (int b = 0; b < 4; ++b) {
    EXPECT_TRUE(std::isnan(raster.nodata[b]));
    // Bands come in pairs, so index b belongs to property b / 2: index 3 is the variance of the
    // second property, B.
    const std::vector<double>& expected =
        b % 2 == 0 ? kept.prediction[b / 2] : kept.variance[b / 2];
    ASSERT_EQ(raster.values[b].size(), expected.size());
    for (size_t t = 0; t < expected.size(); ++t) {
      if (std::isnan(expected[t])) {
        EXPECT_TRUE(std::isnan(raster.values[b][t]));
        ++missing;
      } else {
        // The bands are Float64 and no text lies in between, so the values match exactly, unlike
        // those of the TSV file.
        EXPECT_EQ(raster.values[b][t], expected[t]);
      }
    }
  }
  EXPECT_GT(missing, 0);
  // The first row is the top one.
  EXPECT_EQ(kept.y[0], 490);
}

TEST(KrigingGeoTiffTest, LongitudeLatitudeDefaultsToWgs84AndFailuresSayWhy) {
  TargetFrame frame;
  frame.lonLat = true;
  frame.bounds = {0, 0, 0.01, 0.01};
  // The points are in metres while the frame's bounds and the cells are in degrees. 0.01 degrees
  // of latitude is about 1.1 km, so a y of 800 lies inside the bounds.
  const RunPoints points = PointsOf({0, 500, 900}, {0, 800, 100}, {{1, 2, 3}});
  KrigingRequest request;
  request.grid = KrigingGrid{0.002, 0.002, std::nullopt};
  ScratchDir dir;
  {
    KrigingGeoTiffWriter tiff(dir.Path("lonlat.tif"));
    ASSERT_EQ(KrigeProperties(points, frame, {ModelOf("1 Exp(500)")}, request, {&tiff}, {}).status,
              KrigingStatus::kOk);
  }
  const GeoTiffRaster raster = ReadGeoTiff(dir.Path("lonlat.tif"));
  // The request names no reference system; the frame's lonLat flag alone leads to this one.
  EXPECT_EQ(raster.authority, "EPSG:4326");
  EXPECT_EQ(raster.columns, 5);
  EXPECT_NEAR(raster.transform[3], 0.01, 1e-15);

  // The folder does not exist, so Begin already fails to create the file, and the run reports that
  // as a failed write too. The wording comes from outside, so only its presence is checked.
  KrigingGeoTiffWriter nowhere(dir.Path("no/such/folder.tif"));
  const KrigingReport missing =
      KrigeProperties(points, frame, {ModelOf("1 Exp(500)")}, request, {&nowhere}, {});
  EXPECT_EQ(missing.status, KrigingStatus::kWriteFailed);
  EXPECT_FALSE(missing.problem.empty());

  // On Linux /dev/full can be opened but refuses data with ENOSPC. The finer cells below make 1000
  // by 1000 targets, 16 MB in two Float64 bands.
  KrigingGeoTiffWriter full("/dev/full");
  request.grid = KrigingGrid{0.00001, 0.00001, std::nullopt};
  const KrigingReport noSpace =
      KrigeProperties(points, frame, {ModelOf("1 Exp(500)")}, request, {&full}, {});
  EXPECT_EQ(noSpace.status, KrigingStatus::kWriteFailed);
  EXPECT_FALSE(noSpace.problem.empty());
}

TEST(KrigingTargetsTest, GridsAndDefaultCells) {
  // The expected cells divide the longer side into 200, 180, 280 and 150 parts, so they are round
  // numbers and not a fixed fraction. An extent without any size gets a cell of 1.
  const struct {
    KrigingExtent extent;
    double cell;
  } defaults[] = {{{0, 0, 1000, 10}, 5},
                  {{0, 0, 9000, 10}, 50},
                  {{0, 0, 0.7, 0.2}, 0.0025},
                  {{5, 5, 5, 5}, 1},
                  {{0, 0, 3000, 3000}, 20}};
  for (const auto& d : defaults) EXPECT_DOUBLE_EQ(DefaultCellSize(d.extent), d.cell);
  TargetFrame frame;
  frame.bounds = {0, 0, 101, 50};
  GridGeometry grid;
  std::string error;
  // Cells start at the left edge, so the eleventh column reaches 110, past the bound of 101. Rows
  // count from the top: row 0 is centred at 50 - 5 / 2 = 47.5.
  ASSERT_TRUE(GridGeometryOf(KrigingGrid{10, 5, std::nullopt}, frame, grid, error));
  EXPECT_EQ(grid.columns, 11);  // 101 m takes 11 cells of 10
  EXPECT_EQ(grid.rows, 10);     // 50 m exactly 10 of 5
  EXPECT_EQ(grid.CentreX(0), 5);
  EXPECT_EQ(grid.CentreY(0), 47.5);
  EXPECT_EQ(grid.CentreY(9), 2.5);
  ASSERT_TRUE(
      GridGeometryOf(KrigingGrid{0.3, 0.3, KrigingExtent{0, 0, 0.9, 0.6}}, frame, grid, error));
  EXPECT_EQ(grid.columns, 3);  // 0.9 / 0.3 is 3.0000000000000004
  EXPECT_EQ(grid.rows, 2);
}

TEST(KrigingTargetsTest, TargetFileKeepsEveryLine) {
  ScratchDir dir;
  WriteTextFile(dir.Path("at.txt"), "X Y Label\n10 20 a\nNA 5 b\n30.5 40 c\n");
  KrigingPoints points;
  points.file = dir.Path("at.txt");
  std::string error;
  ASSERT_TRUE(ReadTargetFile(points, false, error)) << error;
  ASSERT_EQ(points.x.size(), 3u);
  EXPECT_EQ(points.x[0], 10);
  // A line lacking one coordinate keeps its place with both set to NaN, although its Y was 5, so
  // the targets stay in step with the lines of the file.
  EXPECT_TRUE(std::isnan(points.x[1]) && std::isnan(points.y[1]));
  EXPECT_EQ(points.y[2], 40);

  WriteTextFile(dir.Path("far.txt"), "Lon Lat V\n10 20 1\n10 95 2\n");
  KrigingPoints far;
  far.file = dir.Path("far.txt");
  EXPECT_FALSE(ReadTargetFile(far, true, error));
  EXPECT_EQ(error, "The target file " + far.file +
                       " holds coordinates that are not degrees: Column Lat holds 95 on line 3, "
                       "which is not a latitude (\u221290 to 90).");
  KrigingPoints none;
  none.file = dir.Path("none.txt");
  EXPECT_FALSE(ReadTargetFile(none, false, error));
  EXPECT_EQ(error, "The target file " + none.file +
                       " cannot be read: The file cannot be opened: No such file or directory.");
}

// Longitude/latitude targets become metres from the points' own corner:
// kriging at the points' own places returns their values.
TEST(KrigingTargetsTest, LongitudeLatitudeTargetsMeetThePoints) {
  ScratchDir dir;
  WriteTextFile(dir.Path("ll.txt"),
                "Lon Lat V\n8.50 47.30 1\n8.52 47.31 4\n8.55 47.36 2\n8.51 47.39 7\n");
  CDataFile table;
  ASSERT_EQ(table.Load(dir.Path("ll.txt").c_str()), 4);
  // V has to be chosen before ReadRunPoints is called, since the points take their property from
  // the table's selection.
  table.SetSelect(2, CDataFile::kChosen);
  const RunPoints points = ReadRunPoints(table);
  const TargetFrame frame = TargetFrameOf(points);
  EXPECT_TRUE(frame.lonLat);
  EXPECT_EQ(frame.lon0, 8.50);
  EXPECT_EQ(frame.bounds.yMax, 47.39);
  KrigingRequest request;
  // These are the places of the second and fourth points, in degrees, while the model's 3000 is in
  // metres. The targets have to be converted from the same origin as the points; any offset would
  // pull the estimates away from 4 and 7.
  request.points.x = {8.52, 8.51};
  request.points.y = {47.31, 47.39};
  KeptRows kept;
  ASSERT_EQ(KrigeProperties(points, frame, {ModelOf("1 Exp(3000)")}, request, {&kept}, {}).status,
            KrigingStatus::kOk);
  EXPECT_NEAR(kept.prediction[0][0], 4, 1e-9);
  EXPECT_NEAR(kept.prediction[0][1], 7, 1e-9);
  EXPECT_EQ(kept.x[1], 8.51);  // the file's coordinates, not metres
}

}  // namespace
