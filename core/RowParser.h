// RowParser: fills a row-major table of doubles from the data lines of a
// point file, given piece by piece. A line is one row; its fields, split at
// runs of space, tab and comma, are the values of columns 0, 1, ... by the
// number rule (NumberScanner). Fields beyond the last column are ignored.
// A cell is missing when its row has no field for it (a short row, a blank
// line) or its field does not begin with a number (NA, nan, -, ?, the empty
// field a separator before the line end makes): it keeps its value and is
// marked in MissingCells.
// A column's extremes come from its numbers; 0.0 both when it has none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MissingCells.h"
#include "core/NumberScanner.h"

class RowParser {
 public:
  // Writes into `data` (rows x cols), `max` and `min` (cols each) and
  // `missing` (reset to rows x cols), which the caller owns and keeps alive.
  // The first `skipLines` lines are dropped.
  RowParser(double* data, double* max, double* min, MissingCells& missing, int rows, int cols,
            int skipLines);

  // Consumes the next piece of text. Returns false when a field overflows a
  // double (see row() and col()). Stops early once every row has been read
  // (full()). Throws std::bad_alloc when the missing-cell bits cannot be had.
  bool Feed(std::string_view piece);
  // Ends the text: stores a number that the end of the file cut off, ends a
  // last line without a line end and settles the extremes. Returns false
  // when that number overflows a double. Afterwards full() is false when the
  // text held fewer lines than the rows counted.
  bool Finish();

  bool full() const { return row_ >= rows_; }
  // The file line of the first row that looks as if decimal commas split its
  // numbers: a comma between two digits, and blanks or tabs between other
  // fields ("444,1 548,3"). 0 when no row read so far does.
  int64_t decimalCommaLine() const { return decimalCommaLine_; }
  // The cell being read: after a false return, the one that overflowed.
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  enum class State : uint8_t {
    kSkipLine,   // inside a dropped line
    kBetween,    // before a field: separators are skipped
    kInNumber,   // a number went on past the end of the last piece
    kFieldTail,  // the rest of a field after its number
  };

  void Store(double value);
  // The current column's field holds no number. When it is the column's
  // first such cell, its text (fieldText_ onward) is kept until the field
  // ends.
  void StoreMissing();
  // Ends the number that the slow path scanned: stores it, or marks the
  // cell missing. Returns false on overflow.
  bool EndNumber();
  // The field without a number that the line end makes after a separator.
  void StoreEmptyField();
  void KeepFieldText(const char* begin, const char* end);
  void EndField();
  // Takes note of the separator at `p`, which ends a field, for
  // decimalCommaLine(); [pieceStart, end) is the current piece.
  void NoteSeparator(const char* p, const char* pieceStart, const char* end);
  // Marks the columns the row has no field for, then starts the next row.
  void EndRow();
  // Reads the field starting at `p` with the number rule. Returns where its
  // tail starts, or null when that cannot be told within [p, end).
  const char* ReadFieldFast(const char* p, const char* end);

  double* data_;
  double* max_;
  double* min_;
  MissingCells& missing_;
  int rows_;
  int cols_;
  int skipLines_;
  int64_t firstLine_;  // the file line of row 0
  int row_ = 0;
  int col_ = 0;
  State state_;
  bool atLineStart_ = true;  // the last byte read, if any, was a line end
  // The row so far has a comma between two digits; blanks or tabs between
  // two of its fields; blanks or tabs since its last field, which count
  // once another field follows.
  bool lineCommaBetweenDigits_ = false;
  bool lineBlankSeparator_ = false;
  bool pendingBlank_ = false;
  int64_t decimalCommaLine_ = 0;
  NumberScanner scanner_;
  // The text of the field being read, while it may be a column's first
  // missing cell: bounded to one byte beyond what is shown.
  bool keepText_ = false;
  int textCol_ = 0;
  std::string fieldText_;
};
