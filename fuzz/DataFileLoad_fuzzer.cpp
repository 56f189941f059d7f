// Fuzz target: arbitrary bytes, written to a file and loaded as a text point
// file.
// The table must be exactly what the plain reading of the format gives (the
// loader's -1 with its reason, or 3 to 29 columns of finite values with their
// names, extremes and missing cells), and everything read from it afterwards
// must stay defined.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainPointReader.h"
#include "core/DataFile.h"
#include "core/PointInput.h"

namespace {

// Equal to the bit, so that 0.0 and -0.0 differ.
bool SameBits(const double* a, const std::vector<double>& b) {
  return b.empty() || std::memcmp(a, b.data(), b.size() * sizeof(double)) == 0;
}

std::vector<double> Extremes(const CDataFile& table, double (CDataFile::*get)(int) const) {
  std::vector<double> values;
  for (int c = 0; c < table.GetCols(); ++c) values.push_back((table.*get)(c));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = ScratchPath("points.txt");
  WriteBytes(path, bytes);

  // The text format alone: GDAL's parsers of GIS formats are no part of
  // what this target checks (GisLayerColumns_fuzzer covers the mapping of a
  // layer to columns).
  CDataFile table;
  PointInput input;
  const int rows = table.Load(path.c_str(), input);
  const PlainTable expected = ReadPointsPlainly(bytes);
  FUZZ_CHECK(rows == expected.rows);
  FUZZ_CHECK(table.GetRows() == (rows < 0 ? 0 : rows));
  const LoadError& error = table.GetLoadError();
  FUZZ_CHECK(error.code == expected.refusal.code);
  FUZZ_CHECK(error.line == expected.refusal.line && error.column == expected.refusal.column);
  FUZZ_CHECK(error.fields == expected.refusal.fields);
  if (rows < 0) {
    FUZZ_CHECK(table.GetCols() == 0 && table.GetData() == nullptr && !table.HasMissing());
    return 0;
  }
  const int cols = table.GetCols();
  FUZZ_CHECK(cols == expected.cols && cols >= 3 && cols <= 29);
  FUZZ_CHECK(table.GetHeadLines() == expected.headLines);
  for (int c = 0; c < cols; ++c) {
    FUZZ_CHECK(table.GetName(c).str() == expected.names[static_cast<size_t>(c)]);
    FUZZ_CHECK(table.GetSelect(c) == CDataFile::kNeverSet);
  }
  FUZZ_CHECK(SameBits(table.GetData(), expected.values));
  const std::vector<double> max = Extremes(table, &CDataFile::GetMax);
  const std::vector<double> min = Extremes(table, &CDataFile::GetMin);
  FUZZ_CHECK(SameBits(max.data(), expected.max));
  FUZZ_CHECK(SameBits(min.data(), expected.min));
  for (size_t i = 0; i < expected.values.size(); ++i) FUZZ_CHECK(std::isfinite(table.GetData()[i]));
  bool anyMissing = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const bool missing = expected.missing[static_cast<size_t>(r) * cols + c] != 0;
      FUZZ_CHECK(table.IsMissing(r, c) == missing);
      anyMissing = anyMissing || missing;
    }
  }
  FUZZ_CHECK(table.HasMissing() == anyMissing);
  for (int c = 0; c < cols; ++c) {
    FUZZ_CHECK(table.GetMissingCount(c) == expected.missingCount[static_cast<size_t>(c)]);
    const MissingCell& first = table.GetFirstMissing(c);
    const PlainMissingCell& plain = expected.firstMissing[static_cast<size_t>(c)];
    FUZZ_CHECK(first.row == plain.row);
    if (plain.row < 0) continue;
    FUZZ_CHECK(first.line == plain.row + expected.headLines + 1);
    FUZZ_CHECK(first.hasField == plain.hasField);
    FUZZ_CHECK(first.field == plain.field && first.cut == plain.cut);
  }
  for (int c = 0; c < cols; ++c) FUZZ_CHECK(table.GetMin(c) <= table.GetMax(c));
  FUZZ_CHECK(table.GetValue(rows, 0) == -1.0 && table.GetValue(0, cols) == -1.0);
  FUZZ_CHECK(table.GetMax(cols) == -1.0 && table.GetMin(-1) == -1.0);

  // What the application reads next: statistics and planar coordinates, for
  // every type of coordinates and a pair of columns taken from the input.
  for (int c = 0; c < cols; ++c) {
    FUZZ_CHECK(!(table.Variance(c) < 0));
  }
  const int16_t xCol = static_cast<int16_t>(size % static_cast<size_t>(cols));
  const int16_t yCol = static_cast<int16_t>((size / 7) % static_cast<size_t>(cols));
  table.SetCoordCols(xCol, yCol);
  std::vector<double> x(static_cast<size_t>(rows)), y(static_cast<size_t>(rows));
  for (int16_t type : {0, 1}) {
    table.SetCoordType(type);
    table.GetCoords(x.data(), y.data());
    FUZZ_CHECK(!(table.GetHalfDiagonal() < 0));
    if (type == 0) continue;
    // Geographic coordinates are metres north and east of the minimum corner:
    // never negative, eastward as long as the latitudes are latitudes. (A
    // missing cell keeps 0.0 without entering the extremes, so it may lie
    // below the corner; the analysis leaves such points out.)
    const bool latitudes = table.GetMin(yCol) >= -90 && table.GetMax(yCol) <= 90;
    for (int r = 0; r < rows; ++r) {
      const bool inside = !table.IsMissing(r, xCol) && !table.IsMissing(r, yCol);
      FUZZ_CHECK(!inside || !(y[static_cast<size_t>(r)] < 0));
      FUZZ_CHECK(!inside || !latitudes || !(x[static_cast<size_t>(r)] < 0));
    }
  }
  return 0;
}
