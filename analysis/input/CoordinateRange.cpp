/*
 * Finds the first coordinate cell that cannot be degrees and words the message that reports it.
 * The one-argument FindNonDegrees returns an empty result for planar tables and otherwise passes
 * the table's own coordinate columns to the row scan. A cell whose Any() is true then goes to
 * NonDegreesMessage with the same table, which looks up the column's name.
 */
#include "analysis/input/CoordinateRange.h"

#include <charconv>
#include <string>

const char kChooseXyInDataSettings[] =
    "If the coordinates are x,y in metres, choose them in the data settings.";

namespace {

bool Outside(double value, double lowest, double highest) {
  // Negated so that NaN, which fails both comparisons, counts as outside.
  return !(value >= lowest && value <= highest);
}

bool InTable(const CDataFile& data, int col) { return col >= 0 && col < data.GetCols(); }

std::string Shortest(double value) {
  char text[32];
  // to_chars adds no terminating null, so the string is built up to end.ptr.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace

NonDegreesCell FindNonDegrees(const CDataFile& data, int lonCol, int latCol) {
  const bool lonInTable = InTable(data, lonCol);
  const bool latInTable = InTable(data, latCol);
  for (int row = 0; row < data.GetRows(); ++row) {
    // A point without both coordinates takes no part in the run.
    if (data.IsMissing(row, lonCol) || data.IsMissing(row, latCol)) continue;
    const int64_t line = int64_t{data.GetHeadLines()} + row + 1;
    if (lonInTable) {
      const double value = data.GetValue(row, lonCol);
      if (Outside(value, kLongitudeLowest, kLongitudeHighest)) {
        return {lonCol, false, value, line};
      }
    }
    if (latInTable) {
      const double value = data.GetValue(row, latCol);
      if (Outside(value, kLatitudeLowest, kLatitudeHighest)) return {latCol, true, value, line};
    }
  }
  return {};
}

NonDegreesCell FindNonDegrees(const CDataFile& data) {
  if (data.GetCoordType() == CDataFile::kPlanar) return {};
  return FindNonDegrees(data, data.GetXCol(), data.GetYCol());
}

CString NonDegreesMessage(const CDataFile& data, const NonDegreesCell& cell, const char* remedy) {
  const char* range =
      cell.latitude ? "a latitude (\u221290 to 90)" : "a longitude (\u2212180 to 360)";
  return CString("Column " + data.GetName(cell.column).str() + " holds " + Shortest(cell.value) +
                 " on line " + std::to_string(cell.line) + ", which is not " + range + ". " +
                 remedy);
}
