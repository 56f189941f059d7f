// CDataFile's GIS files: which reading a file gets, and a point layer read
// through GDAL into the same table the text format fills.
#include <ogrsf_frmts.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <utility>

#include "core/DataFile.h"
#include "core/GdalErrors.h"
#include "core/GisDataset.h"
#include "core/LayerColumns.h"
#include "core/LayerSystem.h"
#include "core/PointInput.h"
#include "platform/base/SystemMemory.h"

namespace {

// Only a regular file is shown to GDAL: a pipe or a device must be read once,
// by the text format.
bool IsRegularFile(const char* path) {
  // stat follows symbolic links, so a link to a regular file passes. A path that cannot be
  // examined counts as not regular, and Load then leaves it to the text reader to give the reason.
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The missing part of the Shapefile at `path` (its .shx, then its .dbf, in
// the case of the .shp's extension or the other), or empty. GDAL opens a
// Shapefile without its .dbf as a layer without fields.
std::string MissingShapefilePart(const std::string& path) {
  std::filesystem::path shp(path);
  std::string extension = shp.extension().string();
  if (extension != ".shp" && extension != ".SHP") return "";
  // The .shx comes first, so it is the part named when both are absent.
  for (const char* part : {"shx", "dbf"}) {
    std::string lower = part;
    std::string upper = part;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    // With an error code, exists reports a failed lookup as false instead of throwing, so a part
    // that cannot be looked up counts as absent.
    std::error_code error;
    // replace_extension changes the path it is called on, hence a fresh copy of shp for each
    // spelling.
    const std::filesystem::path first = std::filesystem::path(shp).replace_extension(lower);
    const std::filesystem::path second = std::filesystem::path(shp).replace_extension(upper);
    if (!std::filesystem::exists(first, error) && !std::filesystem::exists(second, error)) {
      // The name follows the case of the .shp: for "WELLS.SHP" without an index it is "WELLS.SHX",
      // without its directory.
      return (extension == ".SHP" ? second : first).filename().string();
    }
  }
  return "";
}

FieldKind KindOf(const OGRFieldDefn& field) {
  switch (field.GetType()) {
    case OFTInteger:
      return FieldKind::kInteger;
    case OFTInteger64:
      return FieldKind::kInteger64;
    case OFTReal:
      return FieldKind::kReal;
    case OFTString:
    case OFTWideString:
      return FieldKind::kText;
    case OFTDate:
      return FieldKind::kDate;
    case OFTTime:
      return FieldKind::kTime;
    case OFTDateTime:
      return FieldKind::kDateTime;
    case OFTBinary:
      return FieldKind::kBinary;
    case OFTIntegerList:
    case OFTInteger64List:
    case OFTRealList:
    case OFTStringList:
    case OFTWideStringList:
      return FieldKind::kList;
  }
  return FieldKind::kOther;
}

// The points of `geometry`, its collections looked into, appended to
// `points`. False, with what it holds instead in `holds`, for a geometry
// that is not made of points.
bool CollectPoints(const OGRGeometry& geometry, std::vector<std::pair<double, double>>& points,
                   LayerHolds& holds) {
  // Flattening drops the Z and M variants of a type, so a point with a height is handled as a
  // plain point and its height is ignored.
  const OGRwkbGeometryType flat = wkbFlatten(geometry.getGeometryType());
  if (flat == wkbPoint) {
    // An empty point adds nothing yet is accepted. If the feature yields no other point, ReadLayer
    // gives it one row with missing coordinates.
    if (!geometry.IsEmpty()) {
      const OGRPoint* point = geometry.toPoint();
      points.emplace_back(point->getX(), point->getY());
    }
    return true;
  }
  if (flat == wkbMultiPoint || flat == wkbGeometryCollection) {
    // Collections may nest, hence the recursion. The first part not made of points ends the walk;
    // points appended before it stay in `points`, so a caller must not use them after false.
    for (const OGRGeometry* part : *geometry.toGeometryCollection()) {
      if (!CollectPoints(*part, points, holds)) return false;
    }
    return true;
  }
  holds = TypeHolds(flat);
  // A refusal must not name points as its cause, so that answer is replaced by the general one.
  if (holds == LayerHolds::kPoints) holds = LayerHolds::kOtherGeometries;
  return false;
}

// A number that the table takes, or the text that stands for a missing one.
const char* NonFiniteText(double value) {
  // NaN has to be tested first: it compares false with everything and would otherwise come out as
  // "-inf".
  if (std::isnan(value)) return "nan";
  return value > 0 ? "inf" : "-inf";
}

// Rows read so far: the values row by row, and per cell whether it is
// missing with, for a column's first missing cell, what stood there.
struct LayerRows {
  explicit LayerRows(int cols) : cols(cols), firstMissing(static_cast<std::size_t>(cols)) {}

  int cols;
  int64_t rows = 0;
  std::vector<double> values;
  std::vector<uint8_t> missing;
  // An empty text is what marks a column without a missing cell so far; Miss tests the text and
  // not the row, so each text given to it must be non-empty.
  std::vector<std::pair<int64_t, std::string>> firstMissing;  // row -1: none yet

  // Starts a row of missing cells.
  void AddRow() {
    // Both arrays grow together by one row, row-major. A cell starts as 0.0 and missing, and only
    // Set with a finite value clears the flag, so a cell nobody fills stays missing.
    values.resize(values.size() + static_cast<std::size_t>(cols), 0.0);
    missing.resize(missing.size() + static_cast<std::size_t>(cols), 1);
    ++rows;
  }
  void Set(int col, double value) {
    // Addresses the row added last, so AddRow must have run. With 4 columns and 3 rows, column 1
    // is cell 2 * 4 + 1 = 9.
    const std::size_t cell = static_cast<std::size_t>(rows - 1) * cols + col;
    if (!std::isfinite(value)) return Miss(col, NonFiniteText(value));
    values[cell] = value;
    missing[cell] = 0;
  }
  void Miss(int col, const char* text) {
    std::pair<int64_t, std::string>& first = firstMissing[static_cast<std::size_t>(col)];
    if (first.second.empty()) first = {rows - 1, text};
  }
};

}  // namespace

std::vector<std::string> CDataFile::PointLayerNames(const CString& path) {
  std::vector<std::string> names;
  if (!IsRegularFile(path)) return names;
  GdalErrors errors;
  GDALDatasetUniquePtr dataset = OpenGisDataset(path, false);
  if (!dataset) return names;
  for (const LayerContent& layer : LayerContents(*dataset)) {
    if (layer.holds == LayerHolds::kPoints) names.push_back(layer.name);
  }
  return names;
}

// Tries the readings in turn: GDAL without CSV, then text, then GDAL for a CSV file of geometries.
// The table is emptied first, so a return before any reading leaves no rows of the previous file.
int CDataFile::Load(const CString& path, const CString& layer) {
  m_strFileName = path;
  ReleaseTable();
  m_loadError = LoadError();
  const bool regular = IsRegularFile(path);
  if (regular) {
    GdalErrors errors;
    LoadError error;
    // Checked before the file is opened, because a Shapefile lacking its .dbf would open and then
    // be refused for having no numeric field, which hides the real cause.
    error.file = MissingShapefilePart(path.str());
    if (!error.file.empty()) {
      error.code = LoadErrorCode::kShapefilePart;
      return Fail(std::move(error));
    }
    if (GDALDatasetUniquePtr dataset = OpenGisDataset(path, false)) {
      return LoadLayer(*dataset, layer.str());
    }
    // A file with a GIS extension that GDAL cannot open stops here with GDAL's reason; without
    // this it would be parsed as text and fail with a misleading one.
    if (HasGisExtension(path.str())) {
      error.code = LoadErrorCode::kGisUnreadable;
      error.system = errors.failure();
      return Fail(std::move(error));
    }
  }
  PointInput input;
  if (Load(path, input) >= 0) {
    // The text was read, but a text file has no layers: a requested name turns the success into a
    // failure, and Fail drops the rows just read.
    if (layer.IsEmpty()) return m_nRows;
    LoadError error;
    error.code = LoadErrorCode::kNoLayers;
    error.layer = layer.str();
    return Fail(std::move(error));
  }
  // The text reader has already stored its reason, and a pipe or device cannot be read a second
  // time.
  if (!regular) return -1;
  // Refused as text: a CSV file of point geometries (a WKT column) is read
  // through GDAL; any other keeps the text format's reason.
  GdalErrors errors;
  GDALDatasetUniquePtr csv = OpenGisDataset(path, true);
  if (!csv) return -1;
  bool geometries = false;
  for (OGRLayer* csvLayer : csv->GetLayers()) {
    geometries = geometries || csvLayer->GetLayerDefn()->GetGeomFieldCount() > 0;
  }
  if (!geometries) return -1;
  // Clears the text reader's reason as well, since LoadLayer does not reset m_loadError when it
  // succeeds.
  ReleaseTable();
  m_loadError = LoadError();
  return LoadLayer(*csv, layer.str());
}

int CDataFile::LoadLayer(GDALDataset& dataset, const std::string& layer) {
  LoadError error;
  // The index found here is also used for dataset.GetLayer, so the contents must list the layers
  // one for one in the dataset's order.
  const std::vector<LayerContent> contents = LayerContents(dataset);
  int chosen = -1;
  for (std::size_t i = 0; i < contents.size() && chosen < 0; ++i) {
    // A named layer is chosen whatever it holds, so a layer of lines is reported as not being
    // points rather than as not found.
    const bool named = !layer.empty() && contents[i].name == layer;
    if (named || (layer.empty() && contents[i].holds == LayerHolds::kPoints)) {
      chosen = static_cast<int>(i);
    }
  }
  if (chosen < 0) {
    error.layer = layer;
    error.layers = contents;
    error.code = !layer.empty() ? LoadErrorCode::kNoLayerNamed : LoadErrorCode::kNoPointLayer;
    // One layer tells its own story.
    if (layer.empty() && contents.size() == 1) {
      error.layer = contents[0].name;
      error.holds = contents[0].holds;
      error.code = error.holds == LayerHolds::kNoFeatures ? LoadErrorCode::kNoFeatures
                                                          : LoadErrorCode::kNotPoints;
    }
    return Fail(std::move(error));
  }
  const LayerContent& content = contents[static_cast<std::size_t>(chosen)];
  error.layer = content.name;
  // Only a layer asked for by name can fail here, as the search without a name accepts point
  // layers alone.
  if (content.holds != LayerHolds::kPoints) {
    error.holds = content.holds;
    error.code = content.holds == LayerHolds::kNoFeatures ? LoadErrorCode::kNoFeatures
                                                          : LoadErrorCode::kNotPoints;
    return Fail(std::move(error));
  }
  OGRLayer& source = *dataset.GetLayer(chosen);
  LoadNotes notes;
  const LayerSystem system = ReadLayerSystem(source.GetSpatialRef(), notes);
  std::vector<LayerField> fields;
  OGRFeatureDefn& definition = *source.GetLayerDefn();
  for (int i = 0; i < definition.GetFieldCount(); ++i) {
    const OGRFieldDefn& field = *definition.GetFieldDefn(i);
    fields.push_back({field.GetNameRef(),
                      IsKmlDisplayField(dataset, field) ? FieldKind::kKmlDisplay : KindOf(field)});
  }
  const LayerColumns columns =
      MapLayerColumns(fields, system.coordType == std::optional<int16_t>(kLonLat));
  // Two columns are the coordinates, so fewer than three means that no numeric field was left to
  // analyse.
  if (columns.names.size() < static_cast<std::size_t>(3)) {
    error.code = LoadErrorCode::kNoNumericField;
    return Fail(std::move(error));
  }
  // ReadLayer has already gone through Fail, so the reason is stored. The notes, layer name,
  // system and coordinate type are set only below, after a successful read.
  if (ReadLayer(source, columns, system, notes) < 0) return -1;
  notes.leftOut = columns.leftOut;
  notes.beyondColumns = columns.beyondColumns;
  notes.renamed = columns.renamed;
  m_loadNotes = std::move(notes);
  m_strLayerName = content.name;
  m_coordinateSystem = system.system;
  // A system that implies no type leaves the caller's coordinate type as it was.
  if (system.coordType) m_nCoordType = *system.coordType;
  return m_nRows;
}

// Collects all rows in LayerRows first and fills the table's members only once every check has
// passed, because the number of rows is not known until the last multipoint is split.
int CDataFile::ReadLayer(OGRLayer& source, const LayerColumns& columns, const LayerSystem& system,
                         LoadNotes& notes) {
  const int cols = static_cast<int>(columns.names.size());
  LoadError error;
  error.layer = source.GetName();
  std::vector<OGRFieldType> types;
  for (int field : columns.fields) {
    types.push_back(source.GetLayerDefn()->GetFieldDefn(field)->GetType());
  }
  try {
    LayerRows read(cols);
    const GIntBig features = source.GetFeatureCount(FALSE);
    // FALSE asks GDAL for a count only if it is cheap; a negative answer means unknown and skips
    // this block. Each cell costs 9 bytes, 8 for the value and 1 for its flag: 1,000,000 features
    // in 5 columns need 45 MB. The product is formed in double so that it cannot overflow.
    // Multipoints may add rows beyond the reserve, and the vectors then grow.
    if (features > 0) {
      // A layer beyond the machine's memory is refused before it is read.
      const double bytes = static_cast<double>(features) * cols * (sizeof(double) + 1);
      const double memory = PhysicalMemoryBytes();
      if (memory > 0 && bytes > memory) return Fail(LoadErrorCode::kOutOfMemory);
      read.values.reserve(static_cast<std::size_t>(features) * static_cast<std::size_t>(cols));
      read.missing.reserve(static_cast<std::size_t>(features) * static_cast<std::size_t>(cols));
    }
    GdalErrors errors;
    std::vector<std::pair<double, double>> points;
    std::vector<double> values(columns.fields.size());
    std::vector<const char*> absent(columns.fields.size());
    source.ResetReading();
    for (const OGRFeatureUniquePtr& feature : source) {
      // Fields are read once per feature and repeated for each of its points. Where absent[k] is
      // set, values[k] still holds an earlier feature's number and must not be used.
      for (std::size_t k = 0; k < columns.fields.size(); ++k) {
        const int field = columns.fields[k];
        absent[k] = nullptr;
        if (!feature->IsFieldSetAndNotNull(field)) {
          absent[k] = "(null)";
        } else if (types[k] == OFTReal) {
          values[k] = feature->GetFieldAsDouble(field);
        } else {
          // Fields other than OFTReal are taken as 64-bit integers; beyond 2^53 in magnitude the
          // double may be rounded.
          values[k] = static_cast<double>(feature->GetFieldAsInteger64(field));
        }
      }
      points.clear();
      const OGRGeometry* geometry = feature->GetGeometryRef();
      if (geometry != nullptr && !CollectPoints(*geometry, points, error.holds)) {
        error.code = LoadErrorCode::kNotPoints;
        return Fail(std::move(error));
      }
      // Counts features that gave several rows; a multipoint holding a single point is not among
      // them.
      if (points.size() > 1) ++notes.multipoints;
      // A feature without a point is a row without coordinates.
      const std::size_t featureRows = std::max<std::size_t>(points.size(), 1);
      for (std::size_t p = 0; p < featureRows; ++p) {
        // Tested before the row is added, so the count never passes 2147483647 and still fits the
        // 32-bit m_nRows.
        if (read.rows >= std::numeric_limits<int32_t>::max()) {
          error.code = LoadErrorCode::kTooManyPoints;
          return Fail(std::move(error));
        }
        read.AddRow();
        // The new row's cells are already missing; Miss only records what stood there, for the
        // column's first missing cell.
        if (points.empty()) {
          const char* text = geometry == nullptr ? "(no geometry)" : "(empty geometry)";
          read.Miss(0, text);
          read.Miss(1, text);
        } else {
          double x = points[p].first;
          double y = points[p].second;
          // The swap puts x into column 0 and y into column 1 whatever the axis order of the
          // source. A coordinate that is not finite, also after scaling, becomes a missing cell in
          // Set.
          if (system.swapAxes) std::swap(x, y);
          if (system.factor != 1) {
            x *= system.factor;
            y *= system.factor;
          }
          read.Set(0, x);
          read.Set(1, y);
        }
        for (std::size_t k = 0; k < values.size(); ++k) {
          // Columns 0 and 1 hold the coordinates, so field k = 0 lands in column 2.
          const int col = static_cast<int>(k) + 2;
          if (absent[k] != nullptr) {
            read.Miss(col, absent[k]);
          } else {
            read.Set(col, values[k]);
          }
        }
      }
    }
    // The loop ends the same way on a read error as at the end of the layer, so only this test
    // tells a partial read from a complete one. It precedes the test for no rows, or a failure at
    // the first feature would pass for an empty layer.
    if (errors.failed()) {
      error.code = LoadErrorCode::kLayerUnreadable;
      error.system = errors.failure();
      return Fail(std::move(error));
    }
    if (read.rows == 0) {
      error.code = LoadErrorCode::kNoFeatures;
      return Fail(std::move(error));
    }
    // One x or one y that is a number is enough; the layer is refused only if both columns are
    // missing throughout.
    bool anyPoint = false;
    for (int64_t r = 0; r < read.rows && !anyPoint; ++r) {
      anyPoint = read.missing[static_cast<std::size_t>(r) * cols] == 0 ||
                 read.missing[static_cast<std::size_t>(r) * cols + 1] == 0;
    }
    if (!anyPoint) {
      error.code = LoadErrorCode::kNoPoint;
      return Fail(std::move(error));
    }

    // The table, as the text format fills it: a missing cell holds 0.0 and
    // takes no part in its column's extremes.
    const int rows = static_cast<int>(read.rows);
    const std::size_t cells = read.values.size();
    m_pData = std::make_unique<double[]>(cells);
    std::copy(read.values.begin(), read.values.end(), m_pData.get());
    // Swapping with an empty vector gives the memory back at once, which clear() would not do;
    // from here on the values are read from m_pData.
    std::vector<double>().swap(read.values);
    m_pMax = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pMin = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pNames = std::make_unique<CString[]>(static_cast<std::size_t>(cols));
    m_pSelect = std::make_unique<int16_t[]>(static_cast<std::size_t>(cols));
    m_missing.Reset(rows, cols);
    for (int c = 0; c < cols; ++c) {
      m_pNames[c] = CString(columns.names[static_cast<std::size_t>(c)]);
      m_pSelect[c] = kNeverSet;
      // Stored values are finite, so a bound still infinite after the loop means the column has no
      // number, and both extremes become 0.0.
      double max = -HUGE_VAL;
      double min = HUGE_VAL;
      for (int r = 0; r < rows; ++r) {
        const std::size_t cell = static_cast<std::size_t>(r) * cols + c;
        if (read.missing[cell] != 0) {
          // The third argument counts rows from 1. The text saved during reading belongs to the
          // column's first missing cell, as both loops go through the rows in the same order.
          if (m_missing.Mark(r, c, int64_t{r} + 1)) {
            m_missing.SetFirstField(c, read.firstMissing[static_cast<std::size_t>(c)].second);
          }
          continue;
        }
        const double value = m_pData[cell];
        if (!(max > value)) max = value;
        if (!(min < value)) min = value;
      }
      m_pMax[c] = std::isinf(max) ? 0.0 : max;
      m_pMin[c] = std::isinf(min) ? 0.0 : min;
    }
    m_nRows = rows;
    m_nCols = cols;
  } catch (const std::bad_alloc&) {
    // Leaving the try block has already freed the collected rows, and Fail then drops whatever
    // part of the table was allocated.
    return Fail(LoadErrorCode::kOutOfMemory);
  }
  return m_nRows;
}
