// CDataFile: the point table. Reads a delimited text file of sample points,
// or a point layer of a GIS file, into a dense row-major table of doubles
// with a name, extremes and a selection flag per column, and turns the
// coordinate columns into planar metres. It knows which cells hold no number (missing cells).
// Loading returns the row count or -1 with a reason; the caller words every message.
//
// Queries outside the table do not fail: each says below what it answers for
// a row or column outside 0 .. GetRows() - 1 and 0 .. GetCols() - 1 (every
// column is outside an empty table). -1.0 is also a possible real value;
// callers that must tell them apart check the indices themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CoordinateSystem.h"
#include "core/LoadError.h"
#include "core/LoadNotes.h"
#include "core/MissingCells.h"
#include "platform/base/CString.h"

class GDALDataset;
class OGRLayer;
class PointInput;
struct LayerColumns;
struct LayerSystem;

class CDataFile {
 public:
  // Selection flags, one per column (GetSelect, SetSelect).
  static constexpr int16_t kNeverSet = -1;  // as loaded: no choice was stored yet
  static constexpr int16_t kNotChosen = 0;
  static constexpr int16_t kChosen = 1;  // a property to analyse

  // Coordinate types (GetCoordType, SetCoordType). Every value other than
  // kPlanar counts as longitude and latitude.
  static constexpr int16_t kPlanar = 0;  // x and y in metres
  static constexpr int16_t kLonLat = 1;  // longitude and latitude in degrees; the default

  // An empty table: no rows, no columns, type kLonLat, coordinate columns 0
  // and 1, no path.
  CDataFile();
  virtual ~CDataFile();

  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  // Reads the point file at `path` into this table, replacing what it held:
  // a GIS file as Load(path, layer) describes (its first layer of points),
  // any other file as text.
  // Returns the number of data rows (0 for a header-only file) or -1 when the
  // file cannot be read, lies outside the format (fewer than 3 or more than
  // 29 fields on its first line, no line at all, a first line longer than
  // 16 MiB), holds a number too large for a double, does not fit in memory,
  // or changed while it was read; GetLoadError() then tells which. A pipe or
  // a device is read once and gives the table of the same bytes in a file.
  // A failed load leaves the table empty. The coordinate settings are kept
  // either way (but for the type a GIS layer's system implies); the path is
  // stored. Every column's flag starts as kNeverSet.
  int Load(const CString& path);
  // The same for a GIS file (a GeoPackage, Shapefile, GeoJSON, FlatGeobuf,
  // GML or KML file, and a CSV file of point geometries that the text format
  // refuses), read through GDAL: its layer named `layer`, or with an empty
  // `layer` its first layer of points. Its columns are the points' x and y
  // ("X" and "Y", or "LON" and "LAT" for a geographic system), then its
  // numeric fields (LayerColumns.h); each point of a multipoint is a row; a
  // null field or coordinate, NaN and infinity are missing cells. The
  // layer's coordinate system sets the coordinate type where it implies one
  // (x,y for a projected system, longitude/latitude for a geographic one)
  // and converts coordinates in other units to metres or degrees. Every
  // other file is read as text, as by Load(path); naming a layer of one is
  // refused (kNoLayers). GetLoadNotes() says what the reading left out,
  // renamed or converted.
  int Load(const CString& path, const CString& layer);
  // The text format alone, reading through `input`, which has not been
  // opened yet (tests give one with a small memory limit, or one that
  // changes the file between the passes).
  int Load(const CString& path, PointInput& input);
  // The layers of points of the GIS file at `path`, in the file's order;
  // none for a file that is not one or cannot be read.
  static std::vector<std::string> PointLayerNames(const CString& path);
  // Releases the arrays and returns to the empty state (coordinate settings
  // included); keeps the path.
  void Reset();
  // Why the last Load returned -1; code kNone after a successful one.
  const LoadError& GetLoadError() const { return m_loadError; }
  // What the last successful Load found that the user should know (none
  // after a failed one).
  const LoadNotes& GetLoadNotes() const { return m_loadNotes; }

  int GetCols() const { return m_nCols; }
  int GetRows() const { return m_nRows; }
  int GetHeadLines() const { return m_nHeadLines; }
  // The value at (row, col); 0.0 for a missing cell, -1.0 outside the table.
  double GetValue(int row, int col) const;
  // The extremes of the column's numbers; 0.0 both when it has none, -1.0
  // both outside the table.
  double GetMax(int col) const;
  double GetMin(int col) const;
  // Missing cells: their row has no field for them, or their field does not
  // begin with a number. False and 0 outside the table.
  bool IsMissing(int row, int col) const { return m_missing.IsMissing(row, col); }
  int GetMissingCount(int col) const { return m_missing.Count(col); }
  bool HasMissing() const { return m_missing.Any(); }
  // The column's first missing cell; row -1 when it has none, and outside
  // the table.
  const MissingCell& GetFirstMissing(int col) const { return m_missing.First(col); }
  // The header's field, or "FIELD<col>" for a file without a header; empty
  // outside the table.
  CString GetName(int col) const;
  // The column's flag: kNeverSet until SetSelect stores another; kNeverSet
  // outside the table.
  int GetSelect(int col) const;
  // Does nothing outside the table.
  void SetSelect(int col, int16_t flag);

  void SetCoordType(int16_t type) { m_nCoordType = type; }
  int GetCoordType() const { return m_nCoordType; }
  // Stored as given, also outside the table (see GetCoords).
  void SetCoordCols(int16_t xCol, int16_t yCol);
  int GetXCol() const { return m_nXCol; }
  int GetYCol() const { return m_nYCol; }

  // Sum of the column's numbers, in row order. Outside the table every row
  // adds GetValue's -1.0, so the sum is -GetRows().
  double Sum(int col) const;
  // Sample variance of the column's numbers (divisor m - 1 for m numbers);
  // 0.0 for one number or none, and outside the table.
  double Variance(int col) const;
  // The name between the last directory separator and the last dot of the
  // path last given to Load.
  CString GetFileTitle() const;
  const CString& GetFileName() const { return m_strFileName; }
  // The layer the table was read from; empty for a text file.
  const CString& GetLayerName() const { return m_strLayerName; }
  // The coordinate system of that layer; empty without one, and for text.
  const CoordinateSystem& GetCoordinateSystem() const { return m_coordinateSystem; }

  // Planar coordinates in metres of every row into x and y, which the
  // caller allocates with GetRows() elements each. A missing cell counts as
  // 0.0 (the caller leaves such points out). A coordinate column outside the
  // table reads -1.0 in every row: -1.0 planar, 0.0 converted.
  void GetCoords(double* x, double* y) const;
  // Half the diagonal of the coordinate extent, metres; a coordinate column
  // outside the table adds no extent.
  double GetHalfDiagonal() const;
  // Replaces (x, y), longitude and latitude in degrees, by metres east and
  // north of the corner (lon0, lat0) on the WGS84 ellipsoid.
  static void ToMetres(double lon0, double lat0, double& x, double& y);

  // The whole table, row-major (row r, column c at r * GetCols() + c);
  // null on an empty table.
  const double* GetData() const { return m_pData.get(); }

 private:
  // Releases the arrays and zeroes the counts; keeps the coordinate settings
  // and the path.
  void ReleaseTable();
  // The first pass of Load over the opened `input`: counts rows and
  // columns, takes the header, allocates the arrays filled with zeros.
  // Returns the row count or -1, as Load does.
  int Scan(PointInput& input);
  // Ends a failed Load: nothing of the file stays in the table, `error`
  // tells why. Returns -1.
  int Fail(LoadError error);
  int Fail(LoadErrorCode code);
  // Reads the layer named `layer` of `dataset` (empty: its first layer of
  // points) into the table; returns the row count or -1, as Load does.
  int LoadLayer(GDALDataset& dataset, const std::string& layer);
  // Reads every point of `source` into the table's columns `columns`, its
  // coordinates as `system` says; counts the multipoints into `notes`.
  int ReadLayer(OGRLayer& source, const LayerColumns& columns, const LayerSystem& system,
                LoadNotes& notes);

  int16_t m_nCoordType;
  int16_t m_nXCol;
  int16_t m_nYCol;
  int16_t m_nHeadLines;
  std::unique_ptr<CString[]> m_pNames;
  CString m_strFileName;
  std::unique_ptr<double[]> m_pData;
  std::unique_ptr<double[]> m_pMax;
  std::unique_ptr<double[]> m_pMin;
  std::unique_ptr<int16_t[]> m_pSelect;
  int32_t m_nRows;
  int32_t m_nCols;
  MissingCells m_missing;
  LoadError m_loadError;
  LoadNotes m_loadNotes;
  CString m_strLayerName;
  CoordinateSystem m_coordinateSystem;
};
