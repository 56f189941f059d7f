/*
 * Turns a definition or a GDAL spatial reference into WKT plus a readable name.
 * CoordinateSystemFromDefinition parses the text and hands the result to CoordinateSystemOf, which
 * exports the WKT and looks up a registered equal when the reference has no code of its own.
 */
#include "core/CoordinateSystem.h"

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <memory>

#include "core/GdalErrors.h"

bool CoordinateSystemFromDefinition(const std::string& definition, CoordinateSystem& system,
                                    std::string& error) {
  GdalErrors errors;
  OGRSpatialReference srs;
  const char* const options[] = {"ALLOW_NETWORK_ACCESS=NO", nullptr};
  if (definition.empty() || srs.SetFromUserInput(definition.c_str(), options) != OGRERR_NONE) {
    error = errors.failed() ? errors.failure() : "GDAL knows no coordinate system of that name";
    return false;
  }
  // From here `system` is overwritten even when the call then returns false; a failed parse leaves
  // it as it was.
  system = CoordinateSystemOf(srs);
  if (system.empty()) {
    error = "GDAL cannot write it as WKT";
    return false;
  }
  return true;
}

CoordinateSystem CoordinateSystemOf(const OGRSpatialReference& srs) {
  CoordinateSystem system;
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2018", "MULTILINE=NO", nullptr};
  if (srs.exportToWkt(&wkt, options) == OGRERR_NONE && wkt != nullptr) system.wkt = wkt;
  CPLFree(wkt);
  // A system read from a Shapefile's .prj or a PROJ string often has no
  // code, nor a name, of its own: the registered system it equals gives
  // both.
  const OGRSpatialReference* named = &srs;
  std::unique_ptr<OGRSpatialReference> match;
  if (srs.GetAuthorityCode(nullptr) == nullptr) {
    int count = 0;
    int* confidences = nullptr;
    OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidences);
    // 70 and more: the same system, under another name.
    if (count > 0 && confidences[0] >= 70) {
      // Cloned because OSRFreeSRSArray below releases the matches, while `named` is read after it.
      // Only name and code come from the match; the WKT stays that of `srs`.
      match.reset(OGRSpatialReference::FromHandle(matches[0])->Clone());
      named = match.get();
    }
    OSRFreeSRSArray(matches);
    CPLFree(confidences);
  }
  const char* name = named->GetName();
  system.name = name != nullptr && *name != '\0' ? name : "unnamed";
  const char* authority = named->GetAuthorityName(nullptr);
  const char* code = named->GetAuthorityCode(nullptr);
  if (authority != nullptr && code != nullptr) {
    system.name += std::string(" (") + authority + ":" + code + ")";
  }
  return system;
}
