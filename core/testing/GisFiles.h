// Test support: small GIS files written through GDAL's own API (layers of a
// given geometry type, coordinate system and fields, with features whose
// values may be null), and the text point file of the same points, whose
// table a layer's reading must equal.
#pragma once

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A field's value: null, a number or a text.
using TestValue = std::variant<std::monostate, double, int64_t, std::string>;

struct TestFeature {
  std::string geometry;           // WKT ("POINT (1 2)", "MULTIPOINT ((1 2),(3 4))"); empty: none
  std::vector<TestValue> values;  // one per field, in order; missing ones are left unset
};

struct TestField {
  std::string name;
  OGRFieldType type = OFTReal;
};

struct TestLayer {
  std::string name = "points";
  std::string system;  // as SetFromUserInput takes it ("EPSG:28992"); empty: none
  OGRwkbGeometryType type = wkbPoint;
  std::vector<TestField> fields;
  std::vector<TestFeature> features;
  std::vector<std::string> options;  // layer creation options, "NAME=VALUE"
};

// Writes `layers` to a new file at `path` with GDAL's driver `driver`
// ("GPKG", "ESRI Shapefile", "GeoJSON", ...). Fails the test when GDAL
// cannot.
inline void WriteGisFile(const std::string& path, const char* driver,
                         const std::vector<TestLayer>& layers) {
  GDALAllRegister();
  GDALDriver* gdalDriver = GetGDALDriverManager()->GetDriverByName(driver);
  ASSERT_NE(gdalDriver, nullptr) << driver;
  GDALDatasetUniquePtr dataset(gdalDriver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  ASSERT_NE(dataset, nullptr) << driver << " " << path << ": " << CPLGetLastErrorMsg();
  for (const TestLayer& layer : layers) {
    std::unique_ptr<OGRSpatialReference> srs;
    if (!layer.system.empty()) {
      srs = std::make_unique<OGRSpatialReference>();
      ASSERT_EQ(srs->SetFromUserInput(layer.system.c_str()), OGRERR_NONE) << layer.system;
      srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    std::vector<const char*> options;
    for (const std::string& option : layer.options) options.push_back(option.c_str());
    options.push_back(nullptr);
    OGRLayer* gdalLayer = dataset->CreateLayer(layer.name.c_str(), srs.get(), layer.type,
                                               const_cast<char**>(options.data()));
    ASSERT_NE(gdalLayer, nullptr) << layer.name << ": " << CPLGetLastErrorMsg();
    for (const TestField& field : layer.fields) {
      OGRFieldDefn definition(field.name.c_str(), field.type);
      ASSERT_EQ(gdalLayer->CreateField(&definition), OGRERR_NONE) << field.name;
    }
    // One transaction for all features, where the format has them.
    ASSERT_EQ(gdalLayer->StartTransaction(), OGRERR_NONE);
    for (const TestFeature& feature : layer.features) {
      OGRFeature gdalFeature(gdalLayer->GetLayerDefn());
      for (std::size_t i = 0; i < feature.values.size(); ++i) {
        const int index = static_cast<int>(i);
        const TestValue& value = feature.values[i];
        if (std::holds_alternative<std::monostate>(value)) {
          gdalFeature.SetFieldNull(index);
        } else if (const double* real = std::get_if<double>(&value)) {
          gdalFeature.SetField(index, *real);
        } else if (const int64_t* integer = std::get_if<int64_t>(&value)) {
          gdalFeature.SetField(index, static_cast<GIntBig>(*integer));
        } else {
          gdalFeature.SetField(index, std::get<std::string>(value).c_str());
        }
      }
      if (!feature.geometry.empty()) {
        OGRGeometry* geometry = nullptr;
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(feature.geometry.c_str(), nullptr, &geometry),
                  OGRERR_NONE)
            << feature.geometry;
        gdalFeature.SetGeometryDirectly(geometry);
      }
      ASSERT_EQ(gdalLayer->CreateFeature(&gdalFeature), OGRERR_NONE) << CPLGetLastErrorMsg();
    }
    ASSERT_EQ(gdalLayer->CommitTransaction(), OGRERR_NONE);
  }
  dataset.reset();
}

// A number as a text point file writes it so that it reads back the same
// double: 17 significant digits.
inline std::string Digits17(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One row of a text point file: the fields separated by blanks, "NA" for a
// missing cell.
inline std::string TextRow(const std::vector<std::variant<std::monostate, double>>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ' ';
    const double* value = std::get_if<double>(&cells[i]);
    line += value != nullptr && std::isfinite(*value) ? Digits17(*value) : "NA";
  }
  return line + "\n";
}
