// MissingCells: which cells of a point table hold no number, because their
// row has no field for them or their field does not begin with a number.
// Per column: the count, one bit per row, and the first such cell with its
// field as written. A column without missing cells costs no memory beyond
// its count; a column with some costs one bit per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The first missing cell of a column.
struct MissingCell {
  int32_t row = -1;       // 0-based data row; -1 when the column misses nothing
  int64_t line = 0;       // 1-based line of the file
  bool hasField = false;  // false: the row has no field for the column
  std::string field;      // the field as written, at most kShownBytes of it
  bool cut = false;       // the field goes on beyond `field`

  static constexpr std::size_t kShownBytes = 40;
};

class MissingCells {
 public:
  // Forgets every mark: a table of `rows` x `cols` cells that all hold numbers.
  void Reset(int32_t rows, int32_t cols);

  // Marks the cell at (row, col), row below the rows of Reset, as missing;
  // `line` is its line in the file. Returns true when it is the column's
  // first missing cell; its field, if it has one, is then given with
  // SetFirstField. Throws std::bad_alloc when the column's bits cannot be
  // allocated.
  bool Mark(int32_t row, int32_t col, int64_t line);
  // Records the field as written of the column's first missing cell; text
  // beyond kShownBytes is dropped and shown as cut.
  void SetFirstField(int32_t col, std::string_view field);

  // False outside the table.
  bool IsMissing(int32_t row, int32_t col) const {
    if (col < 0 || col >= static_cast<int32_t>(columns_.size())) return false;
    const uint64_t* bits = columns_[static_cast<std::size_t>(col)].bits.get();
    if (bits == nullptr || row < 0 || row >= rows_) return false;
    return (bits[row >> 6] >> (row & 63)) & 1;
  }
  // 0 outside the table.
  int32_t Count(int32_t col) const;
  // True when any cell is missing.
  bool Any() const;
  // The column's first missing cell (row -1 when none, and outside the table).
  const MissingCell& First(int32_t col) const;

 private:
  struct Column {
    int32_t count = 0;
    std::unique_ptr<uint64_t[]> bits;  // null while count is 0
    MissingCell first;
  };

  int32_t rows_ = 0;
  std::vector<Column> columns_;
};
