// The kriging options of dalk-batch: --krige with --model, --mean,
// --trend xy, --block, --neighbours, --search-radius, --min-neighbours,
// --per-quadrant, --at, --grid and --extent, and --crs for the GeoTIFF.
#pragma once

#include <string>

#include "analysis/kriging/KrigingRequest.h"

// Reads the kriging options one by one into a request and checks at the
// end that they go together.
class BatchKrigingOptions {
 public:
  // Whether `name` ("--model") is a kriging option that takes a value.
  static bool TakesValue(const std::string& name);

  // Parses option `name`'s value `text` into `request`; false with a
  // one-line `error` for a malformed value or one outside its range (a
  // model string: ParseModelString's message, which names the term).
  bool Parse(const std::string& name, const char* text, KrigingRequest& request,
             std::string& error);

  // Empty when the options go together, else the complaint: kriging options
  // need --krige, --krige needs a model (--model or `fit`), --mean and
  // --trend exclude each other, --at excludes --grid and --extent,
  // --per-quadrant needs --search-radius, --krige excludes `directional`
  // runs, simple kriging needs a model with a sill. Fills in the default
  // grid when --krige has no --at.
  std::string Problem(bool krige, bool fit, bool directional, KrigingRequest& request) const;

 private:
  std::string first_;  // the first kriging option given
  bool mean_ = false;
  bool trend_ = false;
  bool at_ = false;
  bool grid_ = false;
  bool extent_ = false;
  bool radius_ = false;
  bool quadrant_ = false;
};

// Checks --crs's value: false with a one-line `error` when GDAL does not know
// it as a coordinate reference system.
bool ParseCrs(const char* text, std::string& crs, std::string& error);
