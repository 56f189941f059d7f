// Test support: a GeoTIFF read back through GDAL, everything a test of the
// kriging raster compares: its size, geotransform, coordinate reference
// system, and per band its name, nodata value and values.
#pragma once

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <string>
#include <vector>

struct GeoTiffRaster {
  bool read = false;  // GDAL opened the file
  int columns = 0, rows = 0, bands = 0;
  double transform[6] = {};
  std::string authority;  // "EPSG:32632"
  std::vector<std::string> names;
  std::vector<double> nodata;
  std::vector<std::vector<double>> values;  // per band, row by row from the top
};

inline GeoTiffRaster ReadGeoTiff(const std::string& path) {
  GDALAllRegister();
  GeoTiffRaster raster;
  GDALDataset* dataset = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
  if (dataset == nullptr) return raster;
  raster.read = true;
  raster.columns = dataset->GetRasterXSize();
  raster.rows = dataset->GetRasterYSize();
  raster.bands = dataset->GetRasterCount();
  dataset->GetGeoTransform(raster.transform);
  if (const OGRSpatialReference* reference = dataset->GetSpatialRef()) {
    const char* name = reference->GetAuthorityName(nullptr);
    const char* code = reference->GetAuthorityCode(nullptr);
    if (name != nullptr && code != nullptr) raster.authority = std::string(name) + ":" + code;
  }
  for (int b = 1; b <= raster.bands; ++b) {
    GDALRasterBand* band = dataset->GetRasterBand(b);
    raster.names.push_back(band->GetDescription());
    int has = 0;
    raster.nodata.push_back(band->GetNoDataValue(&has));
    if (!has) raster.nodata.back() = 0;
    std::vector<double> values(static_cast<size_t>(raster.columns) * raster.rows);
    EXPECT_EQ(band->RasterIO(GF_Read, 0, 0, raster.columns, raster.rows, values.data(),
                             raster.columns, raster.rows, GDT_Float64, 0, 0, nullptr),
              CE_None);
    raster.values.push_back(values);
  }
  GDALClose(dataset);
  return raster;
}
