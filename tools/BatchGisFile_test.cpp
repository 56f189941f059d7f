// dalk-batch on GIS files: a layer gives the result file of the same points
// written as text with 17 digits, byte for byte, with the coordinate type
// its system implies; --layer chooses a layer, --planar and --lonlat still
// decide, and what the reading found goes to standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/CoordinateSystem.h"
#include "core/testing/GisFiles.h"
#include "tools/BatchPointFile.h"
#include "tools/BatchTestRun.h"

namespace {

// 80 samples on a 600 m x 400 m field of the Dutch grid (or of degrees near
// Utrecht), with zinc (real, a few nulls) and a count (integer); the
// numbers have few decimals, so that every format keeps them exactly.
struct Samples {
  TestLayer layer;
  std::string text;  // the same points, 17 digits, NA for a null
};

Samples MakeSamples(const std::string& system, bool geographic, double unitToMetres = 1) {
  Samples samples;
  samples.layer.name = "samples";
  samples.layer.system = system;
  samples.layer.fields = {{"Zn", OFTReal}, {"Count", OFTInteger}, {"Label", OFTString}};
  samples.text = geographic ? "LON LAT Zn Count\n" : "X Y Zn Count\n";
  std::mt19937 random(39);
  std::uniform_int_distribution<int> east(0, 600000), north(0, 400000), zinc(500, 40000);
  for (int i = 0; i < 80; ++i) {
    double x = 155000 + east(random) / 1000.0;
    double y = 463000 + north(random) / 1000.0;
    if (geographic) {
      x = 5 + east(random) / 1e5;
      y = 52 + north(random) / 1e5;
    }
    const double zn = zinc(random) / 100.0;
    const int64_t count = i % 7;
    TestFeature feature;
    char wkt[96];
    std::snprintf(wkt, sizeof wkt, "POINT (%.17g %.17g)", x, y);
    feature.geometry = wkt;
    feature.values = {i % 9 == 4 ? TestValue() : TestValue(zn), TestValue(count),
                      TestValue(std::string("s") + std::to_string(i))};
    samples.layer.features.push_back(feature);
    std::vector<std::variant<std::monostate, double>> cells = {x * unitToMetres, y * unitToMetres};
    if (i % 9 == 4) {
      cells.emplace_back(std::monostate());
    } else {
      cells.emplace_back(zn);
    }
    cells.emplace_back(static_cast<double>(count));
    samples.text += TextRow(cells);
  }
  return samples;
}

class BatchGisFileTest : public BatchFieldTest {
 protected:
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(dir_.Path(name), std::ios::binary) << text;
  }
};

TEST_F(BatchGisFileTest, LayersGiveTheResultOfTheSamePointsAsText) {
  struct Format {
    const char* driver;
    const char* file;
  };
  const Format formats[] = {{"GPKG", "samples.gpkg"},
                            {"ESRI Shapefile", "samples.shp"},
                            {"GeoJSON", "samples.geojson"},
                            {"FlatGeobuf", "samples.fgb"}};
  const Samples planar = MakeSamples("EPSG:28992", false);
  WriteText("planar.txt", planar.text);
  const BatchExit text = Run("--planar --fit best planar.txt");
  ASSERT_EQ(text.status, 0) << text.err;
  const std::string expected = ReadTextFile(dir_.Path("planar.svg"));
  for (const Format& format : formats) {
    SCOPED_TRACE(format.driver);
    TestLayer written = planar.layer;
    // FlatGeobuf without a spatial index keeps the order written.
    if (std::string(format.driver) == "FlatGeobuf") written.options = {"SPATIAL_INDEX=NO"};
    WriteGisFile(dir_.Path(format.file), format.driver, {written});
    // The layer's system implies x,y: no --planar needed.
    const BatchExit layer = Run(std::string("--fit best ") + format.file);
    ASSERT_EQ(layer.status, 0) << layer.err;
    EXPECT_EQ(layer.out,
              "Output:" + std::string(format.file) + ".svg" + text.out.substr(text.out.find('\n')));
    EXPECT_EQ(ReadTextFile(dir_.Path(std::string(format.file) + ".svg")), expected);
    EXPECT_EQ(layer.err,
              "A field was left out: Label (text).\n"
              "Cells that hold no number were left out: 9 values of Zn. The first is on line 5, "
              "column Zn: \"(null)\".\n");
  }

  const Samples geographic = MakeSamples("EPSG:4326", true);
  WriteText("lonlat.txt", geographic.text);
  ASSERT_EQ(Run("lonlat.txt").status, 0);
  WriteGisFile(dir_.Path("lonlat.gpkg"), "GPKG", {geographic.layer});
  const BatchExit lonlat = Run("lonlat.gpkg");
  ASSERT_EQ(lonlat.status, 0) << lonlat.err;
  EXPECT_EQ(ReadTextFile(dir_.Path("lonlat.gpkg.svg")), ReadTextFile(dir_.Path("lonlat.svg")));
}

// The README's example: the sample GeoPackage (samples/make_soil_gpkg.py)
// gives the result file of the sample text file, and the same fits.
TEST_F(BatchGisFileTest, SampleGeoPackageGivesTheResultOfTheSampleText) {
  for (const char* name : {"soil_samples.gpkg", "soil_samples.txt"}) {
    std::filesystem::copy_file(std::string(DALK_SAMPLES_DIR) + "/" + name, dir_.Path(name));
  }
  const BatchExit layer = Run("--fit best soil_samples.gpkg");
  ASSERT_EQ(layer.status, 0) << layer.err;
  EXPECT_EQ(layer.err, "");
  const BatchExit text = Run("--planar --fit best soil_samples.txt");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(layer.out.substr(layer.out.find('\n')), text.out.substr(text.out.find('\n')));
  EXPECT_EQ(ReadTextFile(dir_.Path("soil_samples.gpkg.svg")),
            ReadTextFile(dir_.Path("soil_samples.svg")));
}

// Feet become metres, and standard error says so.
TEST_F(BatchGisFileTest, CoordinatesInFeetAreConvertedToMetres) {
  const Samples feet = MakeSamples("EPSG:2229", false, 0.30480060960121924);
  WriteText("metres.txt", feet.text);
  ASSERT_EQ(Run("--planar metres.txt").status, 0);
  WriteGisFile(dir_.Path("feet.gpkg"), "GPKG", {feet.layer});
  const BatchExit exit = Run("feet.gpkg");
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(ReadTextFile(dir_.Path("feet.gpkg.svg")), ReadTextFile(dir_.Path("metres.svg")));
  EXPECT_EQ(exit.err.substr(0, exit.err.find('\n')),
            "The coordinates are in US survey foot (0.3048006096 m each) and were converted to "
            "metres.");
}

TEST_F(BatchGisFileTest, LayerOptionAndCoordinateTypeOptions) {
  Samples wells = MakeSamples("EPSG:28992", false);
  wells.layer.name = "wells";
  TestLayer roads;
  roads.name = "roads";
  roads.type = wkbLineString;
  roads.fields = {{"Width", OFTReal}};
  roads.features = {{"LINESTRING (0 0,1 1)", {3.0}}};
  Samples springs = MakeSamples("EPSG:28992", false);
  springs.layer.name = "springs";
  springs.layer.features.resize(10);
  WriteGisFile(dir_.Path("survey.gpkg"), "GPKG", {roads, wells.layer, springs.layer});

  BatchExit exit = Run("--quiet survey.gpkg");
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_NE(ReadTextFile(dir_.Path("survey.gpkg.svg")).find("\tZn\t"), std::string::npos);
  exit = Run("--layer springs --output springs.svg survey.gpkg");
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.out, "Output:springs.svg\n");

  exit = Run("--layer roads survey.gpkg");
  EXPECT_EQ(exit.status, 1);
  EXPECT_EQ(exit.err,
            "File Not Exist or Format Error!\nThe layer roads holds lines; Dalk needs points.\n");
  exit = Run("--layer lakes survey.gpkg");
  EXPECT_EQ(exit.status, 1);
  EXPECT_EQ(exit.err,
            "File Not Exist or Format Error!\nThe file has no layer named lakes; its layers are "
            "roads, wells and springs.\n");
  exit = Run("--layer wells field.txt");
  EXPECT_EQ(exit.status, 1);
  EXPECT_EQ(exit.err,
            "File Not Exist or Format Error!\nThe file is read as a text point file, which has "
            "no layers, so none named wells.\n");

  // --lonlat still decides: the Dutch grid's metres are no degrees.
  exit = Run("--lonlat --layer wells survey.gpkg");
  EXPECT_EQ(exit.status, 1);
  EXPECT_NE(exit.err.find("\nColumn X holds 155"), std::string::npos) << exit.err;
}

// The system output takes: --crs, else the layer's, else none; and the
// coordinate type: --planar or --lonlat, else the layer's.
TEST_F(BatchGisFileTest, CrsAndTypeComeFromTheOptionsElseFromTheLayer) {
  WriteGisFile(dir_.Path("wells.gpkg"), "GPKG", {MakeSamples("EPSG:28992", false).layer});
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  BatchOptions options;
  CDataFile layer;
  ASSERT_TRUE(LoadBatchPointFile(options, dir_.Path("wells.gpkg"), layer, err));
  EXPECT_EQ(layer.GetCoordType(), CDataFile::kPlanar);
  CoordinateSystem system;
  std::string error;
  ASSERT_TRUE(CoordinateSystemFromDefinition(BatchCrsDefinition(options, layer), system, error))
      << error;
  EXPECT_EQ(system.name, "Amersfoort / RD New (EPSG:28992)");
  CDataFile text;
  ASSERT_TRUE(LoadBatchPointFile(options, dir_.Path("field.txt"), text, err));
  EXPECT_EQ(text.GetCoordType(), CDataFile::kLonLat);
  EXPECT_EQ(BatchCrsDefinition(options, text), "");

  options.coordType = CDataFile::kLonLat;
  options.coordTypeGiven = true;
  options.crs = "EPSG:32631";
  CDataFile given;
  ASSERT_TRUE(LoadBatchPointFile(options, dir_.Path("wells.gpkg"), given, err));
  EXPECT_EQ(given.GetCoordType(), CDataFile::kLonLat);
  EXPECT_EQ(BatchCrsDefinition(options, given), "EPSG:32631");
  EXPECT_EQ(BatchCrsDefinition(options, text), "EPSG:32631");
  std::fclose(err);
}

// Kriging's GeoTIFF, read back through GDAL, is in the layer's system, or
// in that of --crs.
TEST_F(BatchGisFileTest, KrigedGridIsInTheLayersSystemUnlessCrsNamesAnother) {
  WriteGisFile(dir_.Path("wells.gpkg"), "GPKG", {MakeSamples("EPSG:28992", false).layer});
  const auto systemOf = [this](const std::string& tif) -> std::string {
    GDALDatasetUniquePtr grid(GDALDataset::Open(dir_.Path(tif).c_str(), GDAL_OF_RASTER));
    if (!grid || grid->GetSpatialRef() == nullptr) return "none";
    const char* code = grid->GetSpatialRef()->GetAuthorityCode(nullptr);
    return code != nullptr ? code : "no code";
  };
  BatchExit exit = Run("--quiet --krige --model '1 Nug + 100 Sph(200)' --props 2 wells.gpkg");
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(systemOf("wells.gpkg-krige.tif"), "28992");
  exit =
      Run("--quiet --krige --model '1 Nug + 100 Sph(200)' --props 2 --crs EPSG:32631 "
          "--output other.svg wells.gpkg");
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(systemOf("other-krige.tif"), "32631");
}

TEST_F(BatchGisFileTest, CrsIsCheckedForEveryInput) {
  BatchExit exit = Run("--planar --crs EPSG:28992 field.txt");
  EXPECT_EQ(exit.status, 0) << exit.err;
  exit = Run("--planar --crs 'EPSG:0' field.txt");
  EXPECT_EQ(exit.status, 2);
  EXPECT_EQ(exit.err,
            "dalk-batch: --crs needs a coordinate reference system GDAL knows (such as "
            "EPSG:32632), not 'EPSG:0'\n");
}

// A spreadsheet's file with ';' between fields and decimal commas loads as
// the format reads it (six columns), and standard error says what it seems
// to be; so does a file whose decimal commas split its numbers.
TEST_F(BatchGisFileTest, SemicolonsAndDecimalCommasAreNoted) {
  WriteText(
      "semicolons.txt",
      "444,1;548,3;153,3;41,0;6,52\n221,1;652,5;95,9;44,0;6,20\n386,1;547,8;144,9;39,3;6,62\n");
  BatchExit exit = Run("--planar semicolons.txt");
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.err,
            "Line 1 holds ';', which does not separate fields (blanks, tabs and commas do): a "
            "file saved with ';' between its fields is not read as meant. Save it with tabs or "
            "commas between the fields and points as decimal marks.\n");
  WriteText("commas.txt", "X Y Zn\n444,1 548,3 153,3\n221,1 652,5 95,9\n386,1 547,8 144,9\n");
  exit = Run("--planar commas.txt");
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(exit.err,
            "Line 2 has a comma between two digits: commas separate fields, so a decimal comma "
            "splits its number in two. If the file uses decimal commas, save it with points as "
            "decimal marks.\n");
}

}  // namespace
