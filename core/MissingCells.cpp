/*
 * Keeps, per column, a lazily allocated bit set, a count and the first cell marked. Reset must
 * come before marking, since Mark and SetFirstField index the columns unchecked, whereas Count and
 * First also answer for columns outside the table.
 */
#include "core/MissingCells.h"

#include <algorithm>

void MissingCells::Reset(int32_t rows, int32_t cols) {
  rows_ = rows;
  columns_.clear();
  columns_.resize(static_cast<std::size_t>(std::max(cols, 0)));
}

bool MissingCells::Mark(int32_t row, int32_t col, int64_t line) {
  Column& column = columns_[static_cast<std::size_t>(col)];
  if (!column.bits) {
    // Rounds up to whole words: 65 rows take (65 + 63) / 64 = 2.
    const std::size_t words = (static_cast<std::size_t>(rows_) + 63) / 64;
    column.bits = std::make_unique<uint64_t[]>(words);  // zeroed
  }
  uint64_t& word = column.bits[static_cast<std::size_t>(row) >> 6];
  // Row 70 is bit 6 of word 1.
  const uint64_t bit = uint64_t{1} << (row & 63);
  if (word & bit) return false;
  word |= bit;
  // `first` describes the cell marked earliest, so it is the topmost one only when rows are marked
  // in ascending order.
  if (column.count++ > 0) return false;
  column.first.row = row;
  column.first.line = line;
  return true;
}

void MissingCells::SetFirstField(int32_t col, std::string_view field) {
  MissingCell& first = columns_[static_cast<std::size_t>(col)].first;
  first.hasField = true;
  first.field.assign(field.substr(0, MissingCell::kShownBytes));
  first.cut = field.size() > MissingCell::kShownBytes;
}

int32_t MissingCells::Count(int32_t col) const {
  if (col < 0 || col >= static_cast<int32_t>(columns_.size())) return 0;
  return columns_[static_cast<std::size_t>(col)].count;
}

bool MissingCells::Any() const {
  return std::any_of(columns_.begin(), columns_.end(),
                     [](const Column& column) { return column.count > 0; });
}

const MissingCell& MissingCells::First(int32_t col) const {
  static const MissingCell kNone;
  if (col < 0 || col >= static_cast<int32_t>(columns_.size())) return kNone;
  return columns_[static_cast<std::size_t>(col)].first;
}
