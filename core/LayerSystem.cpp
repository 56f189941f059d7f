#include "core/LayerSystem.h"

#include <ogr_spatialref.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/DataFile.h"

namespace {

// A unit whose factor lies this close to the metre's or the degree's is
// taken for it: WKT writes the degree with 16 digits, and a factor
// computed from them must not change any coordinate by a last bit.
constexpr double kSameUnit = 1e-12;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// The unit's name, or a fallback.
std::string UnitName(const char* name, const char* fallback) {
  return name != nullptr && *name != '\0' ? name : fallback;
}

// True when the data's first axis (its x) runs north or south.
bool FirstDataAxisIsNorthing(const OGRSpatialReference& srs) {
  const std::vector<int>& mapping = srs.GetDataAxisToSRSAxisMapping();
  if (mapping.empty()) return false;
  OGRAxisOrientation orientation = OAO_Other;
  srs.GetAxis(nullptr, std::abs(mapping[0]) - 1, &orientation);
  return orientation == OAO_North || orientation == OAO_South;
}

// GeoPackage's entries for a layer without a system: srs_id 0, "Undefined
// geographic SRS", and -1, "Undefined Cartesian SRS", as GDAL reads them.
bool IsUndefined(const OGRSpatialReference& srs) {
  const char* name = srs.GetName();
  return srs.GetAuthorityCode(nullptr) == nullptr && name != nullptr &&
         (EQUAL(name, "Undefined geographic SRS") || EQUAL(name, "Undefined Cartesian SRS"));
}

}  // namespace

LayerSystem ReadLayerSystem(const OGRSpatialReference* srs, LoadNotes& notes) {
  LayerSystem reading;
  if (srs == nullptr || srs->IsEmpty() || IsUndefined(*srs)) {
    notes.noSystem = true;
    return reading;
  }
  reading.system = CoordinateSystemOf(*srs);
  if (srs->IsGeographic()) {
    reading.coordType = CDataFile::kLonLat;
    const char* unit = nullptr;
    const double radians = srs->GetAngularUnits(&unit);
    if (radians > 0 && std::fabs(radians / kRadiansPerDegree - 1) > kSameUnit) {
      reading.factor = radians / kRadiansPerDegree;
      notes.conversion = true;
      notes.converted = {UnitName(unit, "an angular unit"), reading.factor, true};
    }
  } else if (srs->IsProjected() || srs->IsLocal()) {
    reading.coordType = CDataFile::kPlanar;
    const char* unit = nullptr;
    const double metres = srs->GetLinearUnits(&unit);
    if (metres > 0 && std::fabs(metres - 1) > kSameUnit) {
      reading.factor = metres;
      notes.conversion = true;
      notes.converted = {UnitName(unit, "a linear unit"), metres, false};
    }
  } else {
    // A geocentric system, say: nothing a map of x and y can carry.
    notes.otherSystem = reading.system.name;
    reading.system = CoordinateSystem();
    return reading;
  }
  reading.swapAxes = FirstDataAxisIsNorthing(*srs);
  return reading;
}
