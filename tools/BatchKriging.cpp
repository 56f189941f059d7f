/*
 * Turns the kriging options of dalk-batch into a KrigingRequest in two stages. Parse takes one
 * option at a time, judges its value alone and stores it, while member flags remember which
 * options came. Problem follows once all are parsed, because options may come in any order and
 * rules between them can be judged only then; it also fills in the default grid. The parsing of
 * the coordinate system shares none of this state.
 */
#include "tools/BatchKriging.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "analysis/kriging/KrigingGeoTiffWriter.h"

namespace {

// A name added here needs a branch in Parse too, which accepts a name it does not know without
// storing its value.
constexpr const char* kWithValue[] = {
    "--model",          "--mean",         "--trend", "--block", "--neighbours", "--search-radius",
    "--min-neighbours", "--per-quadrant", "--at",    "--grid",  "--extent"};

// A finite decimal number taking the whole text; hexadecimal, infinity and
// NaN forms are refused.
bool ParseNumber(const std::string& text, double& value) {
  // strtod alone would also take leading blanks, "0x10", "inf" and "nan"; this character set shuts
  // them out beforehand.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Text with allowed characters in a wrong order, such as "1-2", stops strtod before the end, and
  // "1e999" overflows to infinity; both are refused.
  return *end == '\0' && std::isfinite(value);
}

// Numbers separated by commas, `fewest` to `most` of them.
bool ParseNumbers(const std::string& text, size_t fewest, size_t most,
                  std::vector<double>& values) {
  values.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    double value = 0;
    // Without a further comma the length is huge and substr cuts it at the text's end. An empty
    // part, as in "3," or "1,,2", fails in ParseNumber.
    if (!ParseNumber(text.substr(start, comma - start), value)) return false;
    values.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values.size() >= fewest && values.size() <= most;
}

// Accepts 1 to 1000000000, which fits an int, and leaves `count` alone on failure. The end pointer
// rejects "12x" and an empty text, errno a value too large for long.
bool ParseCount(const char* text, int& count) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < 1 || value > 1000000000) return false;
  count = static_cast<int>(value);
  return true;
}

// Written as a negated comparison so that NaN would fail as well. An empty list passes, so callers
// check the number of values first.
bool AllAbove0(const std::vector<double>& values) {
  for (double value : values) {
    if (!(value > 0)) return false;
  }
  return true;
}

}  // namespace

bool BatchKrigingOptions::TakesValue(const std::string& name) {
  for (const char* option : kWithValue) {
    if (name == option) return true;
  }
  return false;
}

bool BatchKrigingOptions::Parse(const std::string& name, const char* text, KrigingRequest& request,
                                std::string& error) {
  // Kept even if the value turns out bad; Problem names this option when --krige is absent.
  if (first_.empty()) first_ = name;
  const std::string value = text;
  const std::string quoted = "'" + value + "'";
  std::vector<double> numbers;
  if (name == "--model") {
    NestedModel model;
    std::string problem;
    if (!ParseModelString(value, model, problem)) {
      error = "--model: " + problem;
      return false;
    }
    request.model = model;
  } else if (name == "--mean") {
    if (!ParseNumber(value, request.mean)) {
      error = "--mean needs the mean of simple kriging, a number, not " + quoted;
      return false;
    }
    // The kind holds whichever of --mean and --trend came last, so only the two flags let Problem
    // see that both were given.
    request.kind = KrigingKind::kSimple;
    mean_ = true;
  } else if (name == "--trend") {
    if (value != "xy") {
      error = "--trend takes xy (a mean linear in the coordinates), not " + quoted;
      return false;
    }
    request.kind = KrigingKind::kUniversal;
    trend_ = true;
  } else if (name == "--block") {
    if (!ParseNumbers(value, 1, 2, numbers) || !AllAbove0(numbers)) {
      error = "--block needs the block's sides in metres above 0, W or W,H, not " + quoted;
      return false;
    }
    request.blockWidth = numbers[0];
    // With a single number, back() is also the first: "20" gives a 20 by 20 block, "20,10" one of
    // 20 by 10.
    request.blockHeight = numbers.back();
  } else if (name == "--neighbours" || name == "--min-neighbours" || name == "--per-quadrant") {
    int count = 0;
    if (!ParseCount(text, count)) {
      error = name + " needs a whole number of at least 1, not " + quoted;
      return false;
    }
    if (name == "--neighbours") request.neighbours = count;
    if (name == "--min-neighbours") request.minNeighbours = count;
    if (name == "--per-quadrant") {
      request.perQuadrant = count;
      quadrant_ = true;
    }
  } else if (name == "--search-radius") {
    double radius = 0;
    if (!ParseNumber(value, radius) || !(radius > 0)) {
      error = "--search-radius needs a distance in metres above 0, not " + quoted;
      return false;
    }
    request.searchRadius = radius;
    radius_ = true;
  } else if (name == "--at") {
    if (value.empty()) {
      error = "--at needs the point file of the targets";
      return false;
    }
    request.points.file = value;
    at_ = true;
  } else if (name == "--grid") {
    if (!ParseNumbers(value, 1, 2, numbers) || !AllAbove0(numbers)) {
      error = "--grid needs the cell size above 0, CELL or CELL,CELL, not " + quoted;
      return false;
    }
    // --grid and --extent fill the same grid in either order: the first to come creates it, the
    // second adds its part and keeps the other's.
    KrigingGrid& grid = request.grid ? *request.grid : request.grid.emplace();
    grid.cellX = numbers[0];
    grid.cellY = numbers.back();
    grid_ = true;
  } else if (name == "--extent") {
    // The order is XMIN,YMIN,XMAX,YMAX, so 0 is compared with 2 and 1 with 3; equal bounds are
    // refused as an empty extent.
    if (!ParseNumbers(value, 4, 4, numbers) || !(numbers[0] < numbers[2]) ||
        !(numbers[1] < numbers[3])) {
      error = "--extent needs XMIN,YMIN,XMAX,YMAX with XMIN < XMAX and YMIN < YMAX, not " + quoted;
      return false;
    }
    KrigingGrid& grid = request.grid ? *request.grid : request.grid.emplace();
    grid.extent = KrigingExtent{numbers[0], numbers[1], numbers[2], numbers[3]};
    extent_ = true;
  }
  return true;
}

// Returns the first complaint, or an empty string when the options go together. Although const, it
// may change `request`, so it has to be called before the request is run.
std::string BatchKrigingOptions::Problem(bool krige, bool fit, bool directional,
                                         KrigingRequest& request) const {
  if (!krige) {
    if (!first_.empty()) return first_ + " is an option of --krige and needs it";
    return "";
  }
  if (!request.model && !fit)
    return "--krige needs a model: --model \"0.05 Nug + 0.59 Sph(897)\", or --fit";
  if (directional)
    return "--krige kriges with the models of the omnidirectional semivariogram and cannot go "
           "with --azimuth";
  if (mean_ && trend_)
    return "--mean (simple kriging) and --trend xy (universal kriging) cannot go together";
  if (at_ && (grid_ || extent_))
    return std::string("--at gives the targets, so ") + (grid_ ? "--grid" : "--extent") +
           " cannot go with it";
  if (quadrant_ && !radius_)
    return "--per-quadrant counts points within --search-radius and needs it";
  // Checks only a model given by --model; with --fit alone the request holds none yet.
  if (mean_ && request.model && !HasSill(*request.model))
    return "--mean (simple kriging) needs a model with a sill, and Pow has none";
  // Without --at there must be a grid to krige on, so a default one is made if neither --grid nor
  // --extent created it.
  if (!at_ && !request.grid) request.grid.emplace();
  return "";
}

// CrsWkt serves only as a test here: its WKT is dropped and `crs` receives the text as typed, and
// only on success.
bool ParseCrs(const char* text, std::string& crs, std::string& error) {
  std::string wkt, problem;
  if (*text == '\0' || !CrsWkt(text, wkt, problem)) {
    error = std::string(
                "--crs needs a coordinate reference system GDAL knows (such as "
                "EPSG:32632), not '") +
            text + "'";
    return false;
  }
  crs = text;
  return true;
}
