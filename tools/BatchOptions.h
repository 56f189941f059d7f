// The command line of dalk-batch:
//   dalk-batch [--planar | --lonlat] [--x COL] [--y COL] [--props COL,COL,...]
//              [--interval M] [--bandwidth M] [--max M] [--steps N]
//              [--output PATH] [--fit sph|exp|gau|best] [--quiet]
//              [--cv [--cv-neighbours K]] [--map]
//              [--azimuth A,... [--tolerance T] [--azimuth-band M]]
//              [--anisotropy] [--threads N]
//              [--krige [--model MODEL] [--mean M | --trend xy] [--block W[,H]]
//               [--neighbours N] [--search-radius R] [--min-neighbours M]
//               [--per-quadrant Q] [--at FILE | --grid CELL[,CELL]
//               [--extent XMIN,YMIN,XMAX,YMAX]]] [--crs CRS] [--layer NAME] POINTFILE
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/ResultFits.h"
#include "analysis/kriging/KrigingRequest.h"
#include "core/DataFile.h"
#include "tools/BatchDirections.h"

struct BatchOptions {
  bool help = false;
  bool version = false;
  int16_t coordType = CDataFile::kLonLat;  // the table's default
  bool coordTypeGiven = false;  // --planar or --lonlat; else a GIS layer's system decides
  int xCol = 0;
  int yCol = 1;
  std::vector<int> properties;  // empty: every column but the two coordinate columns
  // Lag parameters as the window's fields store them: rounded to float and
  // within the fields' ranges. Unset ones keep their defaults.
  std::optional<float> interval;
  std::optional<float> bandWidth;
  std::optional<float> maxDistance;
  std::optional<int32_t> steps;
  std::string output;              // empty: the result path of the point file
  std::optional<ModelChoice> fit;  // set: fit this model to every property
  bool crossValidate = false;      // --cv: cross-validate every fitted model
  int cvNeighbours = 0;            // --cv-neighbours: the K nearest points; 0: all
  BatchDirections directions;      // --azimuth, --tolerance, --azimuth-band
  bool anisotropy = false;         // --anisotropy: estimate every property's anisotropy
  bool quiet = false;              // no progress line, even on a terminal
  bool map = false;                // --map: also write the semivariogram map
  // --threads, else DALK_THREADS: the threads of every parallel part; unset:
  // the processors the process may use.
  std::optional<int> threads;
  std::string layer;  // --layer: the GIS file's layer; empty: its first of points
  // --krige and its options: krige every property onto a grid or target
  // points; the grid is filled in (default cells) unless --at gives points.
  bool krige = false;
  KrigingRequest kriging;
  std::string crs;  // --crs: checked with GDAL; also in kriging.crs
  std::string pointFile;
};

// The text --help prints.
extern const char kBatchUsage[];

// Parses argv[1] .. argv[argc - 1]. Returns false with a one-line `error`
// (no trailing newline) for an unknown option, a missing or malformed value,
// a value outside its range, a missing or second point file, --fit
// together with --help (which writes no result to fit), --cv without --fit
// or --cv-neighbours without --cv, direction options that do not go
// together (DirectionOptionsProblem), --cv with --azimuth,
// --anisotropy without --fit, a bad --threads or DALK_THREADS (read when
// --threads is not given), kriging options that do not go together
// (BatchKrigingOptions::Problem), or an empty --layer.
bool ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options,
                       std::string& error);
