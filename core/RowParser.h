// RowParser: fills a row-major table of doubles from the data lines of a
// point file, given piece by piece. A line is one row; its fields, split at
// runs of space, tab and comma, are the values of columns 0, 1, ... by the
// number rule (NumberScanner). The line end is not a separator: after a
// separator it forms a field of its own that reads 0.0. Fields beyond the
// last column are ignored; columns without a field keep their value.
// Row 0 sets each column's extremes from the fields it has; later rows widen
// them.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/NumberScanner.h"

class RowParser {
 public:
  // Writes into `data` (rows x cols), `max` and `min` (cols each), which the
  // caller owns and keeps alive. The first `skip_lines` lines are dropped.
  RowParser(double* data, double* max, double* min, int rows, int cols, int skip_lines);

  // Consumes the next piece of text. Returns false when a field overflows a
  // double. Stops early once every row has been read (full()).
  bool Feed(std::string_view piece);
  // Ends the text: stores a number that the end of the file cut off.
  // Returns false when it overflows a double.
  bool Finish();

  bool full() const { return m_nRow >= m_nRows; }

 private:
  enum class State : uint8_t {
    kSkipLine,   // inside a dropped line
    kBetween,    // before a field: separators are skipped
    kInNumber,   // a number went on past the end of the last piece
    kFieldTail,  // the rest of a field after its number
  };

  void Store(double value);
  void EndRow();
  // Reads the field starting at `p` with the number rule. Returns where its
  // number ended, or null when that cannot be told within [p, end).
  const char* ReadFieldFast(const char* p, const char* end);

  double* m_pData;
  double* m_pMax;
  double* m_pMin;
  int m_nRows;
  int m_nCols;
  int m_nSkipLines;
  int m_nRow = 0;
  int m_nCol = 0;
  bool m_bOverflow = false;
  State m_state;
  NumberScanner m_scanner;
};
