// Point layers of GIS files, written here through GDAL's own API and read
// back into the point table: each must give exactly the table of the same
// points written as text with 17 digits (values, missing cells, names,
// extremes), with the coordinate type and system its layer implies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/CoordinateSystem.h"
#include "core/DataFile.h"
#include "core/LoadErrorMessage.h"
#include "core/LoadNotesMessage.h"
#include "core/testing/GisFiles.h"
#include "core/testing/ScratchDir.h"

namespace {

using Cells = std::vector<std::variant<std::monostate, double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Wells with zinc (real) and a count (integer), nulls in both, and a name
// that is text. The coordinates and values have few decimals, so that every
// format, also those that write decimal text, keeps them exactly.
TestLayer Wells(const std::string& system) {
  TestLayer layer;
  layer.name = "wells";
  layer.system = system;
  layer.fields = {{"Zn", OFTReal}, {"Count", OFTInteger}, {"Label", OFTString}};
  layer.features = {
      {"POINT (155000.5 463000.25)", {153.3, int64_t{4}, std::string("w1")}},
      {"POINT (155120.75 463080.5)", {TestValue(), int64_t{7}, std::string("w2")}},
      {"POINT (155060.125 463010.875)", {41.0, TestValue(), std::string("w3")}},
      {"POINT (155200 463100)", {6.52, int64_t{-3}, std::string("w4")}},
  };
  return layer;
}

// The same points as text, as a user would export them.
const char kWellsText[] =
    "X Y Zn Count\n"
    "155000.5 463000.25 153.30000000000001 4\n"
    "155120.75 463080.5 NA 7\n"
    "155060.125 463010.875 41 NA\n"
    "155200 463100 6.5199999999999996 -3\n";

// Equal to the bit, cell by cell, with the same missing cells, names and
// extremes.
void ExpectSameTable(const CDataFile& layer, const CDataFile& text) {
  ASSERT_EQ(layer.GetRows(), text.GetRows());
  ASSERT_EQ(layer.GetCols(), text.GetCols());
  for (int c = 0; c < text.GetCols(); ++c) {
    SCOPED_TRACE(testing::Message() << "column " << c);
    EXPECT_EQ(layer.GetName(c), text.GetName(c));
    const double layerMax = layer.GetMax(c);
    const double textMax = text.GetMax(c);
    EXPECT_EQ(std::memcmp(&layerMax, &textMax, sizeof(double)), 0) << layerMax << " " << textMax;
    EXPECT_EQ(layer.GetMin(c), text.GetMin(c));
    EXPECT_EQ(layer.GetMissingCount(c), text.GetMissingCount(c));
    EXPECT_EQ(layer.GetSelect(c), CDataFile::kNeverSet);
    for (int r = 0; r < text.GetRows(); ++r) {
      EXPECT_EQ(layer.IsMissing(r, c), text.IsMissing(r, c)) << "row " << r;
      const double a = layer.GetValue(r, c);
      const double b = text.GetValue(r, c);
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "row " << r << ": " << a << " " << b;
    }
  }
}

class DataFileLayerTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const char* driver,
                    const std::vector<TestLayer>& layers) {
    const std::string path = dir_.Path(name);
    WriteGisFile(path, driver, layers);
    return path;
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    const std::string path = dir_.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Loads `path` into `table` and says why when it fails.
  static int LoadOrSay(CDataFile& table, const std::string& path, const std::string& layer = "") {
    const int rows = table.Load(path.c_str(), layer.c_str());
    if (rows < 0) ADD_FAILURE() << LoadFailureMessage(table.GetLoadError()).str();
    return rows;
  }
  // The reason of a refused load, checking that nothing of it stayed.
  static std::string Refusal(const std::string& path, const std::string& layer = "") {
    CDataFile table;
    EXPECT_EQ(table.Load(path.c_str(), layer.c_str()), -1) << path;
    EXPECT_EQ(table.GetCols(), 0);
    EXPECT_EQ(table.GetRows(), 0);
    EXPECT_EQ(table.GetData(), nullptr);
    EXPECT_TRUE(table.GetLayerName().IsEmpty());
    return LoadErrorReason(table.GetLoadError()).str();
  }

  ScratchDir dir_;
};

// Every format of the open dialog's filter, with nulls: the table of the
// same points as text, and the projected system's type and name.
TEST_F(DataFileLayerTest, EachFormatReadsAsTheSamePointsAsText) {
  struct Format {
    const char* driver;
    const char* file;
    const char* leftOut;  // GML gives every feature an id of its own
  };
  const Format formats[] = {
      {"GPKG", "wells.gpkg", "A field was left out: Label (text)."},
      {"ESRI Shapefile", "wells.shp", "A field was left out: Label (text)."},
      {"GeoJSON", "wells.geojson", "A field was left out: Label (text)."},
      {"FlatGeobuf", "wells.fgb", "A field was left out: Label (text)."},
      {"GML", "wells.gml", "Fields were left out: gml_id (text) and Label (text)."},
  };
  CDataFile text;
  ASSERT_EQ(text.Load(WriteText("wells.txt", kWellsText).c_str()), 4);
  for (const Format& format : formats) {
    SCOPED_TRACE(format.driver);
    TestLayer wells = Wells("EPSG:28992");
    // A FlatGeobuf file with a spatial index holds its features in the
    // index's order; without one, in the order written.
    if (std::strcmp(format.driver, "FlatGeobuf") == 0) wells.options = {"SPATIAL_INDEX=NO"};
    CDataFile table;
    ASSERT_EQ(LoadOrSay(table, Write(format.file, format.driver, {wells})), 4);
    ExpectSameTable(table, text);
    EXPECT_EQ(table.GetCoordType(), CDataFile::kPlanar);
    EXPECT_EQ(table.GetCoordinateSystem().name, "Amersfoort / RD New (EPSG:28992)");
    EXPECT_EQ(table.GetHeadLines(), 0);
    EXPECT_EQ(table.GetLayerName(), "wells");  // a Shapefile's layer is named as its file
    EXPECT_EQ(LoadNoteTexts(table.GetLoadNotes()), std::vector<CString>{format.leftOut});
  }
}

// A GIS file under a name of no GIS format is read by its content (a
// GeoPackage would read as text of 39 rows): the same table as under its
// own name.
TEST_F(DataFileLayerTest, GisFilesUnderOtherNamesAreReadByTheirContent) {
  CDataFile text;
  ASSERT_EQ(text.Load(WriteText("wells.txt", kWellsText).c_str()), 4);
  const struct {
    const char* driver;
    const char* file;
  } formats[] = {{"GPKG", "wells.dat"}, {"GeoJSON", "wells.json"}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.driver);
    CDataFile table;
    ASSERT_EQ(LoadOrSay(table, Write(format.file, format.driver, {Wells("EPSG:28992")})), 4);
    ExpectSameTable(table, text);
    EXPECT_EQ(table.GetCoordinateSystem().name, "Amersfoort / RD New (EPSG:28992)");
  }
}

// KML holds longitude/latitude on WGS 84, and names and descriptions of
// its own.
TEST_F(DataFileLayerTest, GeographicLayersGiveLongitudeAndLatitude) {
  TestLayer layer;
  layer.name = "wells";
  layer.system = "EPSG:4326";
  layer.fields = {{"Zn", OFTReal}};
  layer.features = {{"POINT (5.125 52.25)", {153.3}},
                    {"POINT (5.5 52.0625)", {TestValue()}},
                    {"POINT (-0.75 51.5)", {6.52}}};
  CDataFile text;
  ASSERT_EQ(text.Load(WriteText("wells.txt",
                                "LON LAT Zn\n5.125 52.25 153.3\n5.5 52.0625 NA\n-0.75 51.5 6.52\n")
                          .c_str()),
            3);
  // (GDAL's own KML writer puts a layer's only field into the name.)
  for (const char* driver : {"GPKG", "GeoJSON", "LIBKML"}) {
    SCOPED_TRACE(driver);
    const std::string file =
        std::string("wells.") + (std::strcmp(driver, "LIBKML") == 0 ? "kml"
                                 : std::strcmp(driver, "GPKG") == 0 ? "gpkg"
                                                                    : "geojson");
    CDataFile table;
    table.SetCoordType(CDataFile::kPlanar);  // the layer's system decides
    ASSERT_EQ(LoadOrSay(table, Write(file, driver, {layer})), 3);
    ExpectSameTable(table, text);
    EXPECT_EQ(table.GetCoordType(), CDataFile::kLonLat);
    EXPECT_EQ(table.GetCoordinateSystem().name, "WGS 84 (EPSG:4326)");
    const std::vector<CString> notes = LoadNoteTexts(table.GetLoadNotes());
    if (std::strcmp(driver, "LIBKML") == 0) {
      // LIBKML gives every layer KML's elements as fields.
      EXPECT_EQ(notes, std::vector<CString>{
                           "Fields were left out: Name (text), description (text), timestamp "
                           "(date and time), begin (date and time), end (date and time), "
                           "altitudeMode (text), tessellate (KML display element), extrude (KML "
                           "display element), visibility (KML display element), drawOrder (KML "
                           "display element) and 1 more."});
    } else {
      EXPECT_TRUE(notes.empty()) << notes.front().str();
    }
  }
}

// US survey feet and international feet become metres, by the unit's
// factor, and the notes say so; the text of the converted points reads the
// same.
TEST_F(DataFileLayerTest, CoordinatesInFeetAreConvertedToMetres) {
  struct Case {
    const char* system;
    double factor;
    const char* note;
  };
  const Case cases[] = {
      // NAD83 / California zone 5 (ftUS), whose definition gives the US
      // survey foot to 15 digits.
      {"EPSG:2229", 0.30480060960121924,
       "The coordinates are in US survey foot (0.3048006096 m each) and were converted to "
       "metres."},
      {"+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=500000 +y_0=0 +ellps=GRS80 +units=ft +no_defs",
       0.3048, "The coordinates are in foot (0.3048 m each) and were converted to metres."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    TestLayer layer;
    layer.system = c.system;
    layer.fields = {{"Zn", OFTReal}};
    layer.features = {{"POINT (6500000.5 1800000.25)", {1.5}}, {"POINT (6500300 1800100)", {2.5}}};
    const std::string converted = "X Y Zn\n" +
                                  TextRow({6500000.5 * c.factor, 1800000.25 * c.factor, 1.5}) +
                                  TextRow({6500300 * c.factor, 1800100 * c.factor, 2.5});
    CDataFile text;
    ASSERT_EQ(text.Load(WriteText("feet.txt", converted).c_str()), 2);
    CDataFile table;
    ASSERT_EQ(LoadOrSay(table, Write("feet.gpkg", "GPKG", {layer})), 2);
    ExpectSameTable(table, text);
    EXPECT_EQ(table.GetCoordType(), CDataFile::kPlanar);
    EXPECT_EQ(LoadNoteTexts(table.GetLoadNotes()), std::vector<CString>{c.note});
    std::filesystem::remove(dir_.Path("feet.gpkg"));
  }
}

// Without a system, the type stays as the table had it, and the note says
// the choice is the user's.
TEST_F(DataFileLayerTest, LayerWithoutSystemKeepsTheDefaultTypeAndSaysSo) {
  TestLayer layer = Wells("");
  CDataFile table;
  ASSERT_EQ(LoadOrSay(table, Write("wells.gpkg", "GPKG", {layer})), 4);
  EXPECT_EQ(table.GetCoordType(), CDataFile::kLonLat);
  EXPECT_TRUE(table.GetCoordinateSystem().empty());
  EXPECT_EQ(table.GetName(0), "X");
  const std::vector<CString> notes = LoadNoteTexts(table.GetLoadNotes());
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0],
            "The layer has no coordinate system: as for a text file, the coordinates count as "
            "longitude/latitude in degrees unless x,y in metres is chosen.");
}

// The system the table carries is one GDAL takes back as the same system.
TEST_F(DataFileLayerTest, TheCarriedSystemIsOneGdalReadsBack) {
  CDataFile table;
  ASSERT_EQ(LoadOrSay(table, Write("wells.gpkg", "GPKG", {Wells("EPSG:28992")})), 4);
  CoordinateSystem again;
  std::string error;
  ASSERT_TRUE(CoordinateSystemFromDefinition(table.GetCoordinateSystem().wkt, again, error))
      << error;
  EXPECT_EQ(again.name, "Amersfoort / RD New (EPSG:28992)");
  EXPECT_EQ(again.wkt, table.GetCoordinateSystem().wkt);
}

// A polygon layer first, then two layers of points: the first of those is
// read, another by its name; names of no layer, and of a layer of another
// kind, are refused.
TEST_F(DataFileLayerTest, SeveralLayersGiveTheFirstPointLayerOrTheNamedOne) {
  TestLayer parcels;
  parcels.name = "parcels";
  parcels.system = "EPSG:28992";
  parcels.type = wkbPolygon;
  parcels.fields = {{"Area", OFTReal}};
  parcels.features = {{"POLYGON ((0 0,10 0,10 10,0 0))", {50.0}}};
  TestLayer wells = Wells("EPSG:28992");
  TestLayer springs;
  springs.name = "springs";
  springs.system = "EPSG:4326";
  springs.fields = {{"Flow", OFTReal}};
  springs.features = {{"POINT (5 52)", {1.5}}, {"POINT (5.25 52.5)", {2.0}}};
  const std::string path = Write("survey.gpkg", "GPKG", {parcels, wells, springs});

  EXPECT_EQ(CDataFile::PointLayerNames(path.c_str()),
            (std::vector<std::string>{"wells", "springs"}));
  CDataFile first;
  ASSERT_EQ(LoadOrSay(first, path), 4);
  EXPECT_EQ(first.GetLayerName(), "wells");
  CDataFile named;
  ASSERT_EQ(LoadOrSay(named, path, "springs"), 2);
  EXPECT_EQ(named.GetLayerName(), "springs");
  EXPECT_EQ(named.GetName(0), "LON");
  EXPECT_EQ(named.GetName(2), "Flow");
  EXPECT_EQ(named.GetValue(1, 1), 52.5);

  EXPECT_EQ(Refusal(path, "parcels"), "The layer parcels holds polygons; Dalk needs points.");
  EXPECT_EQ(Refusal(path, "roads"),
            "The file has no layer named roads; its layers are parcels, wells and springs.");
}

TEST_F(DataFileLayerTest, LayersOfOtherGeometriesAreRefused) {
  struct Case {
    OGRwkbGeometryType type;
    const char* geometry;
    const char* reason;
  };
  const Case cases[] = {
      {wkbPolygon, "POLYGON ((0 0,10 0,10 10,0 0))",
       "The layer shapes holds polygons; Dalk needs points."},
      {wkbMultiLineString, "MULTILINESTRING ((0 0,1 1),(2 2,3 3))",
       "The layer shapes holds lines; Dalk needs points."},
      // A layer of no declared type holds what its features hold: points
      // among polygons make it polygons.
      {wkbUnknown, "POLYGON ((0 0,10 0,10 10,0 0))",
       "The layer shapes holds polygons; Dalk needs points."},
      {wkbNone, "", "The layer shapes holds no geometry; Dalk needs points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    TestLayer layer;
    layer.name = "shapes";
    layer.type = c.type;
    layer.fields = {{"Value", OFTReal}};
    layer.features = {{c.geometry, {1.0}}};
    if (c.type == wkbUnknown) layer.features.insert(layer.features.begin(), {"POINT (1 2)", {2.0}});
    const std::string path = Write("shapes.gpkg", "GPKG", {layer});
    EXPECT_EQ(Refusal(path), c.reason);
    EXPECT_TRUE(CDataFile::PointLayerNames(path.c_str()).empty());
    std::filesystem::remove(path);
  }
  // Several layers, none of points: each says what it holds.
  TestLayer roads;
  roads.name = "roads";
  roads.type = wkbLineString;
  roads.fields = {{"Width", OFTReal}};
  roads.features = {{"LINESTRING (0 0,1 1)", {3.0}}};
  TestLayer empty;
  empty.name = "planned";
  EXPECT_EQ(Refusal(Write("town.gpkg", "GPKG", {roads, empty})),
            "No layer of the file holds points: roads holds lines and planned holds no "
            "features. Dalk needs points.");
}

// Each point of a multipoint is a row with its feature's values; a feature
// without a geometry is a row without coordinates.
TEST_F(DataFileLayerTest, MultipointsGiveARowPerPoint) {
  TestLayer layer;
  layer.type = wkbMultiPoint;
  layer.system = "EPSG:28992";
  layer.fields = {{"Zn", OFTReal}};
  layer.features = {
      {"MULTIPOINT ((1 2),(3 4),(5 6))", {1.5}}, {"MULTIPOINT ((7 8))", {2.5}}, {"", {3.5}}};
  CDataFile text;
  ASSERT_EQ(
      text.Load(WriteText("multi.txt", "X Y Zn\n1 2 1.5\n3 4 1.5\n5 6 1.5\n7 8 2.5\nNA NA 3.5\n")
                    .c_str()),
      5);
  CDataFile table;
  ASSERT_EQ(LoadOrSay(table, Write("multi.gpkg", "GPKG", {layer})), 5);
  ExpectSameTable(table, text);
  EXPECT_EQ(table.GetFirstMissing(0).field, "(no geometry)");
  EXPECT_EQ(LoadNoteTexts(table.GetLoadNotes()),
            std::vector<CString>{
                "1 feature holds several points: each point is a row with its feature's values."});
}

// Fields: numeric ones in the layer's order (integer, 64-bit integer, real),
// names made fit for a result file and unique, other kinds left out, and
// numeric fields beyond the 29th column left out; the notes name them all.
TEST_F(DataFileLayerTest, FieldsBecomeColumnsByTheirKind) {
  TestLayer layer;
  layer.system = "EPSG:28992";
  layer.fields = {
      {"Lead ppm", OFTReal}, {"X", OFTInteger64}, {"Sampled", OFTDate}, {"Depth", OFTInteger}};
  for (int i = 0; i < 27; ++i) {
    std::string name = "V";  // "V" + std::to_string(i) trips a false -Wrestrict in GCC 12
    name += std::to_string(i);
    layer.fields.push_back({name, OFTReal});
  }
  TestFeature feature{"POINT (1 2)",
                      {41.5, int64_t{9007199254740993}, std::string("2024-05-01"), int64_t{12}}};
  for (int i = 0; i < 27; ++i) feature.values.emplace_back(std::in_place_type<double>, i);
  layer.features = {feature};
  CDataFile table;
  ASSERT_EQ(LoadOrSay(table, Write("wide.gpkg", "GPKG", {layer})), 1);
  ASSERT_EQ(table.GetCols(), 29);
  EXPECT_EQ(table.GetName(2), "Lead_ppm");
  EXPECT_EQ(table.GetName(3), "X_2");
  EXPECT_EQ(table.GetName(4), "Depth");
  EXPECT_EQ(table.GetName(28), "V23");
  // A 64-bit integer becomes the double nearest to it, as its text would.
  EXPECT_EQ(table.GetValue(0, 3), 9007199254740992.0);
  EXPECT_EQ(table.GetValue(0, 4), 12);
  EXPECT_EQ(LoadNoteTexts(table.GetLoadNotes()),
            (std::vector<CString>{
                "A field was left out: Sampled (date).",
                "A table has at most 29 columns, so numeric fields were left out: V24, V25 and "
                "V26.",
                "Column names are unique and hold no blanks, tabs or commas: the field \"Lead "
                "ppm\" is the column Lead_ppm and the field X is the column X_2."}));
}

// NaN and infinity are no numbers: missing cells, as "nan" and "inf" are in
// a text file. (FlatGeobuf keeps them; SQLite turns NaN into NULL.)
TEST_F(DataFileLayerTest, NonFiniteValuesAreMissingCells) {
  TestLayer layer;
  layer.system = "EPSG:28992";
  layer.options = {"SPATIAL_INDEX=NO"};
  layer.fields = {{"Zn", OFTReal}, {"Pb", OFTReal}};
  layer.features = {
      {"POINT (1 2)", {kNaN, 1.0}}, {"POINT (3 4)", {kInf, -kInf}}, {"POINT (5 6)", {2.0, 3.0}}};
  CDataFile text;
  ASSERT_EQ(
      text.Load(WriteText("nan.txt", "X Y Zn Pb\n1 2 nan 1\n3 4 inf -inf\n5 6 2 3\n").c_str()), 3);
  CDataFile table;
  ASSERT_EQ(LoadOrSay(table, Write("nan.fgb", "FlatGeobuf", {layer})), 3);
  ExpectSameTable(table, text);
  EXPECT_EQ(table.GetFirstMissing(2).field, "nan");
  EXPECT_EQ(table.GetFirstMissing(3).field, "-inf");
}

TEST_F(DataFileLayerTest, BadLayersAreRefusedWithTheirReason) {
  // No features; no numeric field; only features without geometry.
  TestLayer empty = Wells("EPSG:28992");
  empty.features.clear();
  EXPECT_EQ(Refusal(Write("empty.gpkg", "GPKG", {empty})), "The layer wells has no features.");
  TestLayer names = Wells("EPSG:28992");
  names.fields = {{"Label", OFTString}};
  for (TestFeature& feature : names.features) feature.values = {std::string("w")};
  EXPECT_EQ(Refusal(Write("names.gpkg", "GPKG", {names})),
            "The layer wells has no numeric field (integer or real), so it holds no property "
            "to analyse.");
  TestLayer nulls = Wells("EPSG:28992");
  for (TestFeature& feature : nulls.features) feature.geometry.clear();
  EXPECT_EQ(Refusal(Write("nulls.gpkg", "GPKG", {nulls})),
            "The layer wells has no point: the geometry of every feature is empty.");
}

TEST_F(DataFileLayerTest, BrokenFilesAreRefusedWithTheirReason) {
  const std::string shp = Write("wells.shp", "ESRI Shapefile", {Wells("EPSG:28992")});
  // A Shapefile without its index, then without its fields.
  std::filesystem::rename(dir_.Path("wells.shx"), dir_.Path("wells.shx.away"));
  EXPECT_EQ(Refusal(shp),
            "The Shapefile has no wells.shx beside it: a Shapefile is read from its .shp, .shx "
            "and .dbf files together.");
  std::filesystem::rename(dir_.Path("wells.shx.away"), dir_.Path("wells.shx"));
  std::filesystem::remove(dir_.Path("wells.dbf"));
  EXPECT_EQ(Refusal(shp),
            "The Shapefile has no wells.dbf beside it: a Shapefile is read from its .shp, .shx "
            "and .dbf files together.");

  // A GeoPackage cut short, one with its pages overwritten, and noise with
  // the extension: never read as a text table.
  const std::string gpkg = Write("wells.gpkg", "GPKG", {Wells("EPSG:28992")});
  std::string bytes;
  {
    std::ifstream in(gpkg, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 8192u);
  const std::string cut = WriteText("cut.gpkg", bytes.substr(0, 1500));
  EXPECT_EQ(Refusal(cut).rfind("The file cannot be read as a GIS file: ", 0), 0u) << Refusal(cut);
  std::string overwritten = bytes;
  for (std::size_t i = 1024; i < overwritten.size(); ++i) overwritten[i] = static_cast<char>(i * 7);
  const std::string garbled = WriteText("garbled.gpkg", overwritten);
  EXPECT_EQ(Refusal(garbled).rfind("The file cannot be read as a GIS file: ", 0), 0u)
      << Refusal(garbled);
  EXPECT_EQ(Refusal(WriteText("noise.gpkg", "a b c\n1 2 3\n")),
            "The file cannot be read as a GIS file: GDAL knows no format of this content.");
  EXPECT_EQ(Refusal(WriteText("empty.geojson", "")),
            "The file cannot be read as a GIS file: GDAL knows no format of this content.");

  // A GeoPackage whose second half is noise: the layer opens, and its
  // reading stops part way.
  TestLayer many = Wells("EPSG:28992");
  many.options = {"SPATIAL_INDEX=NO"};  // the features' table ends the file
  many.features.clear();
  for (int i = 0; i < 20000; ++i) {
    many.features.push_back({"POINT (" + std::to_string(i) + " 1)", {0.5 * i}});
  }
  const std::string large = Write("many.gpkg", "GPKG", {many});
  {
    std::ifstream in(large, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 300000u);
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 50 * 49; ++i) {
    bytes[i] = static_cast<char>(i * 7);
  }
  EXPECT_EQ(Refusal(WriteText("malformed.gpkg", bytes)),
            "The layer wells cannot be read whole: In GetNextRawFeature(): sqlite3_step() : "
            "database disk image is malformed.");

  // A GeoJSON file that breaks off.
  const std::string json =
      "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\","
      "\"properties\":{\"Zn\":1.5},\"geometry\":{\"type\":\"Point\","
      "\"coordinates\":[1,";
  EXPECT_EQ(
      Refusal(WriteText("broken.geojson", json)).rfind("The file cannot be read as a GIS file", 0),
      0u);
}

TEST_F(DataFileLayerTest, UnreadableGisFileIsRefused) {
  // A folder with a GIS name is no GIS file.
  std::filesystem::create_directory(dir_.Path("folder.gpkg"));
  EXPECT_EQ(Refusal(dir_.Path("folder.gpkg")), "The file cannot be read: Is a directory.");
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string gpkg = Write("wells.gpkg", "GPKG", {Wells("EPSG:28992")});
  std::filesystem::permissions(gpkg, std::filesystem::perms::none);
  const std::string reason = Refusal(gpkg);
  EXPECT_TRUE(reason.rfind("The file cannot be ", 0) == 0) << reason;
}

// The text format stays the first reading of every file it accepts; a CSV
// file it refuses is read through GDAL when it holds point geometries.
TEST_F(DataFileLayerTest, TextStaysTextAndCsvOfGeometriesIsALayer) {
  CDataFile csvText;
  ASSERT_EQ(LoadOrSay(csvText, WriteText("points.csv", "X,Y,Zn\n1,2,3\n4,5,6\n")), 2);
  EXPECT_EQ(csvText.GetHeadLines(), 1);
  EXPECT_TRUE(csvText.GetLayerName().IsEmpty());
  EXPECT_EQ(Refusal(WriteText("points.txt", "X Y Zn\n1 2 3\n"), "points"),
            "The file is read as a text point file, which has no layers, so none named points.");

  CDataFile wkt;
  ASSERT_EQ(LoadOrSay(wkt, WriteText("wkt.csv", "WKT,Zn\n\"POINT (1 2)\",1.5\n\"POINT (3 4)\",\n")),
            2);
  EXPECT_EQ(wkt.GetLayerName(), "wkt");
  EXPECT_EQ(wkt.GetName(2), "Zn");
  EXPECT_EQ(wkt.GetValue(1, 0), 3);
  EXPECT_TRUE(wkt.IsMissing(1, 2));

  // Without geometries the text format's reason stands.
  EXPECT_EQ(Refusal(WriteText("semicolons.csv", "X;Y;Zn\n1;2;3\n")),
            "The first line has 1 field, where 3 to 29 are needed. Fields are separated by "
            "blanks, tabs or commas; this line seems to use semicolons.");
}

}  // namespace
