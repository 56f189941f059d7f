// The raster in memory: it keeps every cell as the run hands it, hands the
// cells on as a run does, refuses what it cannot hold, and saves the very
// GeoTIFF the run writes for the same grid, never half-written.
#include "analysis/kriging/KrigingRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/kriging/GeoTiffReadBack.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/kriging/KrigingRasterFile.h"
#include "analysis/kriging/KrigingTestSupport.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/TestTables.h"
#include "core/testing/ScratchDir.h"

namespace {

// Equal as numbers, NaN to NaN.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Two properties of 80 points onto a grid of 20 x 15 cells, some cells
// without an estimate (too few points within the radius); the raster and
// the writer of every row are given the same rows, and the GeoTIFF is
// written beside them at `tiff` when given.
class KrigingRasterTest : public testing::Test {
 protected:
  void SetUp() override {
    points_ = RandomRunPoints(80, 7, 2);
    frame_.bounds = {0, 0, 1000, 800};
    request_.grid = KrigingGrid{25, 20, KrigingExtent{100, 200, 600, 500}};
    request_.searchRadius = 90;
    request_.minNeighbours = 3;
    request_.crs = "EPSG:32632";
  }

  void Krige(const std::string& tiff = "") {
    std::vector<KrigingWriter*> writers{&raster_, &kept_};
    KrigingGeoTiffWriter geoTiff(tiff);
    if (!tiff.empty()) writers.push_back(&geoTiff);
    const KrigingReport report =
        KrigeProperties(points_, frame_, {ModelOf("1 Exp(200)"), ModelOf("0.1 Nug + 1 Gau(150)")},
                        request_, writers, {});
    ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  }

  RunPoints points_;
  TargetFrame frame_;
  KrigingRequest request_;
  KrigingRaster raster_;
  KeptRows kept_;
  ScratchDir dir_;
};

TEST_F(KrigingRasterTest, KeepsEveryCellAsTheRunHandsIt) {
  Krige();
  ASSERT_TRUE(raster_.complete());
  const GridGeometry& grid = raster_.geometry();
  ASSERT_EQ(grid.columns, 20);
  ASSERT_EQ(grid.rows, 15);
  ASSERT_EQ(raster_.properties(), 2);
  EXPECT_EQ(raster_.layout().names, (std::vector<std::string>{"A", "B"}));
  int missing = 0;
  for (int p = 0; p < 2; ++p) {
    for (int64_t row = 0; row < grid.rows; ++row) {
      for (int64_t column = 0; column < grid.columns; ++column) {
        const size_t t = static_cast<size_t>(row * grid.columns + column);
        // Row 0 is the top one, as the run hands them.
        ASSERT_EQ(kept_.x[t], grid.CentreX(column));
        ASSERT_EQ(kept_.y[t], grid.CentreY(row));
        ASSERT_TRUE(Same(raster_.Prediction(p, row, column), kept_.prediction[p][t])) << t;
        ASSERT_TRUE(Same(raster_.Variance(p, row, column), kept_.variance[p][t])) << t;
        missing += std::isnan(raster_.Prediction(p, row, column));
      }
    }
  }
  EXPECT_GT(missing, 0);

  // Handed on, the cells come as the run gave them, in whole rows.
  KeptRows again;
  std::string error;
  ASSERT_TRUE(raster_.WriteTo(again, error)) << error;
  EXPECT_TRUE(again.finished);
  EXPECT_EQ(again.layout.targets, kept_.layout.targets);
  EXPECT_EQ(again.x, kept_.x);
  EXPECT_EQ(again.y, kept_.y);
  for (size_t p = 0; p < 2; ++p) {
    ASSERT_EQ(again.prediction[p].size(), kept_.prediction[p].size());
    for (size_t t = 0; t < kept_.prediction[p].size(); ++t) {
      ASSERT_TRUE(Same(again.prediction[p][t], kept_.prediction[p][t])) << t;
      ASSERT_TRUE(Same(again.variance[p][t], kept_.variance[p][t])) << t;
    }
  }
  for (int64_t first : again.firsts) EXPECT_EQ(first % grid.columns, 0);

  // A writer that fails stops the handing on, with its reason.
  KeptRows failing;
  failing.failAt = 0;
  EXPECT_FALSE(raster_.WriteTo(failing, error));
  EXPECT_EQ(error, "No space left on device");
}

TEST_F(KrigingRasterTest, RefusesWhatItCannotHold) {
  std::string error;
  KrigingLayout points;
  points.names = {"A"};
  points.targets = 10;
  EXPECT_FALSE(raster_.Begin(points, error));
  EXPECT_EQ(error, "A map in memory needs a grid of targets.");

  // Cells times properties beyond the limit: 4000 x 2000 cells of two
  // properties are just the limit.
  KrigingLayout grid;
  grid.names = {"A", "B"};
  grid.grid = true;
  grid.geometry.columns = 4000;
  grid.geometry.rows = 2001;
  grid.targets = grid.geometry.cells();
  EXPECT_FALSE(raster_.Begin(grid, error));
  EXPECT_EQ(error,
            "The map of 4000 x 2001 cells is larger than a window holds (16000000 cells): choose "
            "larger cells, or krige the grid with dalk-batch --krige --grid, which streams any "
            "grid to its files.");
  grid.geometry.rows = 20;
  grid.targets = grid.geometry.cells();
  ASSERT_TRUE(raster_.Begin(grid, error)) << error;
  EXPECT_TRUE(std::isnan(raster_.Variance(1, 19, 3999)));
  EXPECT_FALSE(raster_.complete());

  // Through a run, the refusal is the run's message.
  request_.grid = KrigingGrid{0.1, 0.1, std::nullopt};
  const KrigingReport report = KrigeProperties(
      points_, frame_, {ModelOf("1 Exp(200)"), ModelOf("1 Exp(200)")}, request_, {&raster_}, {});
  EXPECT_EQ(report.status, KrigingStatus::kWriteFailed);
  EXPECT_EQ(report.problem.rfind("The map of 10000 x 8000 cells is larger than", 0), 0u)
      << report.problem;
}

// Saved, the raster is the GeoTIFF the run writes for the grid, byte for
// byte, and GDAL reads back the raster's own numbers.
TEST_F(KrigingRasterTest, SavesTheGeoTiffTheRunWrites) {
  const std::string ran = dir_.Path("ran.tif"), saved = dir_.Path("saved.tif");
  Krige(ran);
  std::string problem;
  ASSERT_TRUE(SaveKrigingGeoTiff(raster_, saved.c_str(), problem)) << problem;
  EXPECT_EQ(ReadTextFile(saved), ReadTextFile(ran));
  EXPECT_EQ(dir_.Listing(), "ran.tif saved.tif ");
  const GeoTiffRaster back = ReadGeoTiff(saved);
  ASSERT_EQ(back.bands, 4);
  EXPECT_EQ(back.authority, "EPSG:32632");
  for (int b = 0; b < 4; ++b) {
    const std::vector<double>& values =
        b % 2 == 0 ? raster_.Predictions(b / 2) : raster_.Variances(b / 2);
    ASSERT_EQ(back.values[b].size(), values.size());
    for (size_t t = 0; t < values.size(); ++t) ASSERT_TRUE(Same(back.values[b][t], values[t]));
  }
}

// A save that fails says why, naming the file, and leaves every file as it
// was: the previous one in place, no temporary file beside it.
TEST_F(KrigingRasterTest, AFailedSaveKeepsThePreviousFile) {
  Krige();
  const std::string path = dir_.Path("map.tif");
  WriteTextFile(path, "the previous map");
  using Fault = FakeResultFileSystem::Fault;
  const struct {
    Fault fault;
    std::string path;
    std::string problem;
  } cases[] = {
      {Fault::kNone, dir_.Path("missing/map.tif"),
       "The folder " + dir_.Path("missing") + " does not exist."},
      {Fault::kNone, dir_.Path(""), dir_.Path("") + " is a folder."},
      {Fault::kCreateTemp, path, path + " could not be written: Permission denied."},
      {Fault::kRename, path, path + " could not be put in place: Invalid cross-device link."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FakeResultFileSystem files(c.fault);
    std::string problem;
    EXPECT_FALSE(SaveKrigingGeoTiff(raster_, c.path.c_str(), problem, files));
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(ReadTextFile(path), "the previous map");
    EXPECT_EQ(dir_.Listing(), "map.tif ");
  }
  std::string problem;
  EXPECT_FALSE(SaveKrigingGeoTiff(raster_, "/dev/null", problem));
  EXPECT_EQ(problem, "/dev/null is no regular file: a GeoTIFF is saved as a file.");
}

}  // namespace
