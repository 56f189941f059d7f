/*
 * Reads a set of typed texts into a kriging request and reduces a run's points to one property for
 * kriging and drawing. Fields are checked in a fixed order against a local copy of the request,
 * which replaces the caller's only after the last check passes. The functions on points take an
 * index into the per-property vectors, which must be in range, and treat NaN as a missing value.
 */
#include "plot/KrigingWindowRequest.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/fit/ModelString.h"

namespace {

bool Blank(char ch) { return ch == ' ' || ch == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A finite number and nothing else.
bool ReadNumber(const std::string& text, double& value) {
  // strtod converts nothing in an empty text and leaves `end` at the terminator, so without this
  // test an empty field would pass as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "10 m" stops at the blank and fails. "1e999" becomes infinity
  // and "nan" a NaN, and isfinite turns both away.
  return *end == '\0' && std::isfinite(value);
}

// A whole number from `lowest` up, digits only.
bool ReadCount(const std::string& text, int lowest, int& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would refuse a good number.
  errno = 0;
  const long long read = std::strtoll(text.c_str(), nullptr, 10);
  // 99999999999 fits a long long without ERANGE, so the comparison with INT_MAX is what keeps the
  // cast below from changing it.
  if (errno == ERANGE || read > INT_MAX || read < lowest) return false;
  value = static_cast<int>(read);
  return true;
}

}  // namespace

KrigingField ReadKrigingFields(const KrigingFieldTexts& texts, KrigingRequest& request,
                               std::string& problem) {
  KrigingRequest read = request;
  // An empty model field must clear a model that came in with the request.
  read.model.reset();
  const std::string model = Trimmed(texts.model);
  if (!model.empty()) {
    NestedModel parsed;
    std::string error;
    if (!ParseModelString(model, parsed, error)) {
      problem = "The model cannot be read: " + error + ".";
      return KrigingField::kModel;
    }
    read.model = parsed;
  }
  read.kind = texts.kind;
  if (read.kind == KrigingKind::kSimple && !ReadNumber(Trimmed(texts.mean), read.mean)) {
    problem = "The mean of simple kriging must be a number.";
    return KrigingField::kMean;
  }
  // An empty text gives 0 even where `lowest` is 1, so 0 from `nearest` can only mean that nothing
  // was typed.
  const auto count = [&](const std::string& text, int lowest, int& value) {
    value = 0;
    return Trimmed(text).empty() || ReadCount(Trimmed(text), lowest, value);
  };
  if (!count(texts.nearest, 1, read.neighbours)) {
    problem =
        "Nearest takes a whole number of points from 1, or nothing for the default: all points "
        "up to 2000 of them, else the 30 nearest.";
    return KrigingField::kNearest;
  }
  const std::string radius = Trimmed(texts.radius);
  double value = 0;
  read.searchRadius.reset();
  if (!radius.empty()) {
    if (!ReadNumber(radius, value) || !(value > 0)) {
      problem = "The search radius must be a distance above 0, in metres, or nothing for none.";
      return KrigingField::kRadius;
    }
    read.searchRadius = value;
  }
  if (!count(texts.minimum, 0, read.minNeighbours)) {
    problem = "Minimum takes a whole number of points, or nothing for none.";
    return KrigingField::kMinimum;
  }
  if (!count(texts.perQuadrant, 0, read.perQuadrant)) {
    problem = "Per quadrant takes a whole number of points, or nothing for no quadrant rule.";
    return KrigingField::kPerQuadrant;
  }
  // Starts from a fresh grid, so that no cell size or extent of an earlier request carries over
  // when the cell field is empty.
  KrigingGrid grid;
  const std::string cell = Trimmed(texts.cell);
  if (!cell.empty()) {
    if (!ReadNumber(cell, value) || !(value > 0)) {
      problem = "The cell size must be a number above 0, or nothing for the default.";
      return KrigingField::kCell;
    }
    grid.cellX = grid.cellY = value;
  }
  read.grid = grid;
  read.points = {};
  request = read;
  return KrigingField::kNone;
}

// `p` is a position among the run's properties, not a column number: with columns {2, 4}, p = 1
// takes column 4.
RunPoints PropertyOfRunPoints(const RunPoints& points, int p) {
  const size_t k = static_cast<size_t>(p);
  RunPoints one;
  one.columns = {points.columns[k]};
  one.names = {points.names[k]};
  one.rows = points.rows;
  one.x = points.x;
  one.y = points.y;
  one.values = {points.values[k]};
  one.variances = {points.variances[k]};
  one.leftOut.points = points.leftOut.points;
  if (k < points.leftOut.names.size()) one.leftOut.names = {points.leftOut.names[k]};
  if (k < points.leftOut.values.size()) one.leftOut.values = {points.leftOut.values[k]};
  one.leftOut.first = points.leftOut.first;
  one.leftOut.firstColumn = points.leftOut.firstColumn;
  // The property's own count decides where there is one; the run's flag may be set because of
  // another property.
  one.missingValues =
      k < points.leftOut.values.size() ? points.leftOut.values[k] > 0 : points.missingValues;
  if (points.overflow.column == points.columns[k]) one.overflow = points.overflow;
  one.nonDegrees = points.nonDegrees;
  one.frame = points.frame;
  return one;
}

double PropertyMean(const RunPoints& points, int p) {
  double sum = 0;
  int64_t count = 0;
  for (double v : points.values[static_cast<size_t>(p)]) {
    if (std::isnan(v)) continue;
    sum += v;
    ++count;
  }
  return count > 0 ? sum / static_cast<double>(count) : 0;
}

void PropertyPointsInDataUnits(const RunPoints& points, int p, std::vector<double>& x,
                               std::vector<double>& y) {
  const TargetFrame frame = TargetFrameOf(points);
  const std::vector<double>& values = points.values[static_cast<size_t>(p)];
  x.clear();
  y.clear();
  for (size_t i = 0; i < values.size(); ++i) {
    if (std::isnan(values[i])) continue;
    double lon = points.x[i], lat = points.y[i];
    if (frame.lonLat) {
      // ToPlanar takes a latitude to metres north of the corner, at a scale
      // that changes slowly with it: Newton's method finds it in a few
      // steps. A longitude then scales by the metres of a degree there.
      lat = frame.lat0 + points.y[i] / 111000;
      for (int step = 0; step < 8; ++step) {
        // ToPlanar overwrites its arguments, so each call gets fresh copies, with the longitude
        // held at lon0 while the latitude is sought.
        double east = frame.lon0, north = lat;
        ToPlanar(frame, east, north);
        double eastNearby = frame.lon0, northNearby = lat + 1e-6;
        ToPlanar(frame, eastNearby, northNearby);
        const double slope = (northNearby - north) / 1e-6;
        // Also stops on a NaN slope; the latitude reached so far is kept.
        if (!(slope > 0)) break;
        lat -= (north - points.y[i]) / slope;
      }
      // After the call `degree` holds the metres of one degree of longitude at the latitude found.
      double degree = frame.lon0 + 1, north = lat;
      ToPlanar(frame, degree, north);
      lon = degree != 0 ? frame.lon0 + points.x[i] / degree : frame.lon0;
    }
    x.push_back(lon);
    y.push_back(lat);
  }
}

std::string FieldNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}
