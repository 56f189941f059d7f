// What a run asks of kriging: the model, the kind of kriging, the block,
// the neighbourhood and the targets, as dalk-batch's options and the
// kriging window fill them in. Plain data; KrigingRequestProblem checks it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/NestedModel.h"

enum class KrigingKind {
  kOrdinary,   // unknown constant mean
  kSimple,     // the given mean
  kUniversal,  // a mean linear in the coordinates: b0 + b1 x + b2 y
};

// A rectangle in the data's coordinates (metres, or degrees for
// longitude/latitude data), xMin < xMax and yMin < yMax.
struct KrigingExtent {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
};

// A grid of cells of cellX x cellY (data units) over the extent from its
// lower left corner: nx = ceil(width / cellX) columns and ny rows, cell
// centres at xMin + (i + 1/2) cellX and yMin + (j + 1/2) cellY, so the
// grid ends at or just beyond xMax and yMax. Cell sizes 0: the default
// (DefaultCellSize); no extent: the points' bounding box.
struct KrigingGrid {
  double cellX = 0;
  double cellY = 0;
  std::optional<KrigingExtent> extent;
};

// Target points in the data's coordinates, in file order: read from a
// point file (ReadTargetFile) or given.
struct KrigingPoints {
  std::string file;  // the point file they come from (--at); empty when given
  std::vector<double> x;
  std::vector<double> y;
};

struct KrigingRequest {
  // The model of every property; none: each property's fitted model.
  std::optional<NestedModel> model;
  KrigingKind kind = KrigingKind::kOrdinary;
  double mean = 0;  // of simple kriging
  // A block of blockWidth x blockHeight (the data's planar units, metres)
  // centred on each target; 0 x 0: point kriging.
  double blockWidth = 0;
  double blockHeight = 0;
  // The N nearest points; 0: all points up to kAllPointsUpTo of them, else
  // the kDefaultNearest nearest.
  int neighbours = 0;
  // Only points with squared distance d^2 <= R^2 from the target (metres).
  std::optional<double> searchRadius;
  // A target with fewer than this many points within the search radius gets
  // no estimate.
  int minNeighbours = 0;
  // At most this many nearest points per quadrant (needs the radius); 0: no
  // quadrant rule.
  int perQuadrant = 0;
  // The targets: the grid, or else the points.
  std::optional<KrigingGrid> grid;
  KrigingPoints points;
  // The coordinate reference system of the GeoTIFF: an EPSG code or any
  // definition GDAL accepts; empty: EPSG:4326 for longitude/latitude data,
  // none for planar data.
  std::string crs;
};

// The files of kriging beside the result (BesideResultPath): the table of
// every target, and for a grid the GeoTIFF.
inline constexpr char kKrigingTableEnding[] = "-krige.tsv";
inline constexpr char kKrigingRasterEnding[] = "-krige.tif";

// The default neighbourhood: all points up to this many, else the nearest.
constexpr int kAllPointsUpTo = 2000;
constexpr int kDefaultNearest = 30;

// The most cells a grid may have along one side, and in all.
constexpr int64_t kMaxGridSide = 1000000;
constexpr int64_t kMaxGridCells = 4000000000;

// Kriging writes X, Y and two columns per property, and a point file holds
// at most 29 columns.
constexpr int kMaxKrigedProperties = 13;
