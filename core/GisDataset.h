// GisDataset: which files the point table reads through GDAL, and what the
// layers of such a file hold. A file that GDAL opens as a GeoPackage,
// Shapefile, GeoJSON, FlatGeobuf, GML or KML file is a GIS file; so is any
// file with one of their extensions, which is never read as text even when
// GDAL cannot open it (a corrupt GeoPackage would otherwise read as a table
// of noise). A CSV file is opened through GDAL only when the text format
// refuses it.
#pragma once

#include <gdal_priv.h>

#include <string>
#include <vector>

#include "core/LoadError.h"

// True when the extension of `path` (in any case) is one of the GIS
// formats': .gpkg, .shp, .shx, .dbf, .geojson, .fgb, .gml, .kml or .kmz.
bool HasGisExtension(const std::string& path);

// `path` opened read-only as a vector dataset of the GIS formats, or with
// `csv` by GDAL's CSV driver with the types of its columns detected. Null
// when no such driver reads it (GDAL's reason, if any, goes to the
// GdalErrors in use).
GDALDatasetUniquePtr OpenGisDataset(const char* path, bool csv);

// What a geometry of type `type` is: kPoints for points and multipoints,
// kLines, kPolygons, kNoGeometry for wkbNone, kOtherGeometries for the rest
// (an unknown type and collections among them).
LayerHolds TypeHolds(OGRwkbGeometryType type);

// What `layer` holds: its declared geometry type tells, unless that is
// unknown or a collection; then its features do (a layer of points among
// lines holds lines, one with polygons among them polygons). A point layer
// whose every geometry is empty holds points. Reads the layer through once
// where the features must tell, and leaves it at its start.
LayerHolds LayerHoldsOf(OGRLayer& layer);

// True for the fields that LIBKML gives every KML layer for KML's display
// elements (tessellate, extrude, visibility, drawOrder): integers, but no
// measured property.
bool IsKmlDisplayField(const GDALDataset& dataset, const OGRFieldDefn& field);

// Every layer of `dataset` in its order, with what it holds.
std::vector<LayerContent> LayerContents(GDALDataset& dataset);
