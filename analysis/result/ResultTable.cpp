/*
 * Splits the text into lines and the lines into fields, and stores one number per cell in a single
 * row-major array whose width the first line fixes. The extremes of each column are gathered in
 * the same pass, and the layout is worked out from the names at the end. Each read starts from an
 * empty table, and a refused one leaves it empty.
 */
#include "analysis/result/ResultTable.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/NumberScanner.h"

namespace {

// '\r' counts as a separator, so lines ending in "\r\n" get no extra field.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// The fields of one line, without separators.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at])) ++at;
    const size_t begin = at;
    while (at < line.size() && !IsSeparator(line[at])) ++at;
    if (at > begin) fields.push_back(line.substr(begin, at - begin));
  }
  return fields;
}

// The number `field` begins with: false when it has none, or when it is too
// large for a double (then *tooLarge is set).
bool NumberOf(std::string_view field, double* value, bool* tooLarge) {
  NumberScanner scanner;
  scanner.Feed(field.data(), field.data() + field.size());
  if (!scanner.hasNumber()) return false;
  // A number was found but has no finite double; the flag tells this apart from a field without a
  // number.
  if (!scanner.Value(value)) {
    *tooLarge = true;
    return false;
  }
  return true;
}

}  // namespace

bool ResultTable::Parse(std::string_view text) {
  *this = ResultTable();
  // A UTF-8 byte order mark would otherwise become part of the first field and make a number there
  // look like a name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    // Steps past the newline, so a final "\n" adds no row, while an empty line in between does.
    at = end + 1;
  }
  if (lines.empty()) return false;
  const std::vector<std::string_view> first = Fields(lines[0]);
  if (first.size() < 3) return false;
  double ignored = 0;
  bool tooLarge = false;
  // A first field such as 1e999 is still a number, so the line is taken as a row and refused in
  // the loop below.
  const bool header = !NumberOf(first[0], &ignored, &tooLarge) && !tooLarge;
  const size_t cols = first.size();
  for (size_t c = 0; c < cols; ++c) {
    names_.emplace_back(header ? std::string(first[c]) : "FIELD" + std::to_string(c));
  }
  max_.assign(cols, -HUGE_VAL);
  min_.assign(cols, HUGE_VAL);
  for (size_t l = header ? 1 : 0; l < lines.size(); ++l) {
    const std::vector<std::string_view> fields = Fields(lines[l]);
    // Fields beyond the first line's count are ignored, and missing ones are stored as 0.0 without
    // touching the extremes.
    for (size_t c = 0; c < cols; ++c) {
      double value = 0.0;
      if (c < fields.size() && NumberOf(fields[c], &value, &tooLarge)) {
        max_[c] = std::fmax(max_[c], value);
        min_[c] = std::fmin(min_[c], value);
      }
      if (tooLarge) {
        *this = ResultTable();
        return false;
      }
      values_.push_back(value);
    }
    ++rows_;
  }
  for (size_t c = 0; c < cols; ++c) {
    // Still infinite means the column had no number; both extremes change together, so testing one
    // is enough.
    if (std::isinf(max_[c])) max_[c] = min_[c] = 0.0;
  }
  layout_ = ResultLayout::Of(names_);
  return true;
}

bool ResultTable::Load(const CString& path) {
  *this = ResultTable();
  std::ifstream in(path.str(), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return Parse(text);
}

CString ResultTable::Name(int col) const {
  return col >= 0 && col < columns() ? names_[static_cast<size_t>(col)] : CString();
}

double ResultTable::Value(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= columns()) return -1.0;
  return values_[static_cast<size_t>(row) * names_.size() + static_cast<size_t>(col)];
}

double ResultTable::Max(int col) const {
  return col >= 0 && col < columns() ? max_[static_cast<size_t>(col)] : -1.0;
}

double ResultTable::Min(int col) const {
  return col >= 0 && col < columns() ? min_[static_cast<size_t>(col)] : -1.0;
}
