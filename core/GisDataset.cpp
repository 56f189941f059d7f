/*
 * Opens vector files through GDAL and sorts layers by the geometries they hold. LayerHoldsOf
 * trusts a layer's declared type where TypeHolds can place it, and otherwise reads features, with
 * GeometryHolds descending into collections and handing plain geometries back to TypeHolds. The
 * GDAL drivers must be registered before OpenGisDataset runs, which constructing a GdalErrors
 * does. LayerHoldsOf can move the layer's read position, so it must not be called from within a
 * loop over the same layer.
 */
#include "core/GisDataset.h"

#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

bool HasGisExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // Going through unsigned char matters: tolower is undefined for negative values, which bytes
  // above 0x7F can be in a plain char. ".SHP" becomes ".shp" and matches.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  static const char* const kExtensions[] = {".gpkg", ".shp", ".shx", ".dbf", ".geojson",
                                            ".fgb",  ".gml", ".kml", ".kmz"};
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&extension](const char* gis) { return extension == gis; });
}

GDALDatasetUniquePtr OpenGisDataset(const char* path, bool csv) {
  constexpr unsigned kFlags = GDAL_OF_VECTOR | GDAL_OF_READONLY;
  if (csv) {
    static const char* const kCsvDriver[] = {"CSV", nullptr};
    // Without this option the CSV driver gives its columns as text unless a .csvt file types them,
    // and MapLayerColumns keeps numeric fields only.
    static const char* const kCsvOptions[] = {"AUTODETECT_TYPE=YES", nullptr};
    return GDALDatasetUniquePtr(GDALDataset::Open(path, kFlags, kCsvDriver, kCsvOptions));
  }
  // KML through LIBKML, which types the fields of a KML schema (GDAL's own
  // KML driver reads every field as text); that one where LIBKML fails.
  static const char* const kGisDrivers[] = {"GPKG", "ESRI Shapefile", "GeoJSON", "FlatGeobuf",
                                            "GML",  "LIBKML",         nullptr};
  static const char* const kKml[] = {"KML", nullptr};
  // The list restricts GDAL to these drivers, so a file that only the registered CSV driver could
  // read gives null here.
  if (GDALDatasetUniquePtr dataset(GDALDataset::Open(path, kFlags, kGisDrivers)); dataset) {
    return dataset;
  }
  return GDALDatasetUniquePtr(GDALDataset::Open(path, kFlags, kKml));
}

LayerHolds TypeHolds(OGRwkbGeometryType type) {
  // Flattening drops the Z and M variants, so a 3D point compares equal to wkbPoint.
  const OGRwkbGeometryType flat = OGR_GT_Flatten(type);
  if (flat == wkbPoint || flat == wkbMultiPoint) return LayerHolds::kPoints;
  if (flat == wkbNone) return LayerHolds::kNoGeometry;
  if (OGR_GT_IsCurve(flat) || OGR_GT_IsSubClassOf(flat, wkbMultiCurve)) return LayerHolds::kLines;
  if (OGR_GT_IsSurface(flat) || OGR_GT_IsSubClassOf(flat, wkbMultiSurface) ||
      OGR_GT_IsSubClassOf(flat, wkbPolyhedralSurface)) {
    return LayerHolds::kPolygons;
  }
  return LayerHolds::kOtherGeometries;
}

namespace {

// What a geometry holds, its collections looked into. An empty one holds
// points: it gives a row without coordinates.
LayerHolds GeometryHolds(const OGRGeometry& geometry) {
  const OGRwkbGeometryType flat = wkbFlatten(geometry.getGeometryType());
  if (flat != wkbGeometryCollection) return TypeHolds(flat);
  LayerHolds holds = LayerHolds::kPoints;
  for (const OGRGeometry* part : *geometry.toGeometryCollection()) {
    const LayerHolds partHolds = GeometryHolds(*part);
    // Nothing outranks polygons, so the remaining parts need no look. A point part never resets
    // the result: point, line, point gives kLines.
    if (partHolds == LayerHolds::kPolygons) return partHolds;
    if (partHolds != LayerHolds::kPoints) holds = partHolds;
  }
  return holds;
}

}  // namespace

LayerHolds LayerHoldsOf(OGRLayer& layer) {
  if (layer.GetLayerDefn()->GetGeomFieldCount() == 0) return LayerHolds::kNoGeometry;
  const LayerHolds declared = TypeHolds(layer.GetGeomType());
  if (declared == LayerHolds::kPoints) {
    // TRUE forces a count even where GDAL must scan the layer for it.
    return layer.GetFeatureCount(TRUE) == 0 ? LayerHolds::kNoFeatures : LayerHolds::kPoints;
  }
  // These types return uncounted, so a declared polygon layer without features is still kPolygons,
  // not kNoFeatures.
  if (declared != LayerHolds::kOtherGeometries) return declared;
  // An unknown type, or collections: the features tell. Polygons weigh
  // more than lines, lines more than points.
  bool anyFeature = false;
  LayerHolds holds = LayerHolds::kPoints;
  layer.ResetReading();
  for (const OGRFeatureUniquePtr& feature : layer) {
    // Set before the geometry is checked: a layer whose features all lack a geometry gives
    // kPoints, not kNoFeatures.
    anyFeature = true;
    const OGRGeometry* geometry = feature->GetGeometryRef();
    if (geometry == nullptr) continue;
    const LayerHolds featureHolds = GeometryHolds(*geometry);
    if (featureHolds == LayerHolds::kPolygons) {
      holds = featureHolds;
      break;
    }
    // Lines, once found, stay; kOtherGeometries can still give way to lines in a later feature.
    if (featureHolds != LayerHolds::kPoints && holds != LayerHolds::kLines) holds = featureHolds;
  }
  // The break above can leave the position in mid-layer, and the next reader would then miss the
  // features before it.
  layer.ResetReading();
  return anyFeature ? holds : LayerHolds::kNoFeatures;
}

bool IsKmlDisplayField(const GDALDataset& dataset, const OGRFieldDefn& field) {
  const char* driver = const_cast<GDALDataset&>(dataset).GetDriverName();
  // In a file of another driver a field named "visibility" may be a real property, so it is not
  // matched.
  if (driver == nullptr || std::strcmp(driver, "LIBKML") != 0) return false;
  static const char* const kFields[][2] = {{"LIBKML_TESSELLATE_FIELD", "tessellate"},
                                           {"LIBKML_EXTRUDE_FIELD", "extrude"},
                                           {"LIBKML_VISIBILITY_FIELD", "visibility"},
                                           {"LIBKML_DRAWORDER_FIELD", "drawOrder"}};
  for (const auto& [option, name] : kFields) {
    // The names are configurable in GDAL, so the current setting is asked for, with the default as
    // fallback. The comparison respects case.
    if (std::strcmp(field.GetNameRef(), CPLGetConfigOption(option, name)) == 0) return true;
  }
  return false;
}

std::vector<LayerContent> LayerContents(GDALDataset& dataset) {
  std::vector<LayerContent> contents;
  for (OGRLayer* layer : dataset.GetLayers()) {
    contents.push_back({layer->GetName(), LayerHoldsOf(*layer)});
  }
  return contents;
}
