#include "PlainPointReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// Data fields end at these; the first line also splits at CR.
bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }
bool IsFirstLineSeparator(char ch) { return IsSeparator(ch) || ch == '\r'; }
// The white space atof skips that a field can hold.
bool IsSpace(char ch) { return ch == '\v' || ch == '\f' || ch == '\r'; }
bool IsExponentLetter(char ch) { return ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D'; }

// The leading number of `field` in the form strtod reads: [-]digits[.digits][e[sign]digits].
// Empty when the field does not begin with a number.
std::string LeadingNumber(std::string_view field) {
  std::size_t i = 0;
  const std::size_t size = field.size();
  while (i < size && IsSpace(field[i])) ++i;
  std::string text;
  if (i < size && (field[i] == '+' || field[i] == '-')) {
    if (field[i] == '-') text += '-';
    ++i;
  }
  bool anyDigit = false;
  while (i < size && IsDigit(field[i])) {
    text += field[i++];
    anyDigit = true;
  }
  if (i < size && field[i] == '.') {
    text += field[i++];
    while (i < size && IsDigit(field[i])) {
      text += field[i++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return "";
  if (i < size && IsExponentLetter(field[i])) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < size && (field[j] == '+' || field[j] == '-')) exponent += field[j++];
    const std::size_t digits = j;
    while (j < size && IsDigit(field[j])) exponent += field[j++];
    if (j > digits) text += exponent;
  }
  return text;
}

// The number rule; false when the number overflows a double.
bool FieldValue(std::string_view field, double* value) {
  const std::string number = LeadingNumber(field);
  if (number.empty()) {
    *value = 0.0;
    return true;
  }
  *value = std::strtod(number.c_str(), nullptr);
  return !std::isinf(*value);
}

// The fields of `line`: the runs between separators.
std::vector<std::string_view> Fields(std::string_view line, bool (*isSeparator)(char)) {
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < line.size();) {
    if (isSeparator(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

}  // namespace

PlainTable ReadPointsPlainly(std::string_view bytes) {
  PlainTable table;
  // UTF-32 text (a byte order mark, or an ASCII character with its three
  // NUL bytes) and UTF-16 text (a byte order mark, or two ASCII characters
  // with their NUL bytes) are refused.
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 4 && ((byte(0) != 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == 0) ||
                            (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) != 0) ||
                            (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) ||
                            (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF))) {
    table.refusal.code = LoadErrorCode::kUtf32;
    return table;
  }
  if (bytes.size() >= 2 &&
      ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    table.refusal.code = LoadErrorCode::kUtf16;
    return table;
  }
  if (bytes.size() >= 4 && ((byte(0) != 0 && byte(1) == 0 && byte(2) != 0 && byte(3) == 0) ||
                            (byte(0) == 0 && byte(1) != 0 && byte(2) == 0 && byte(3) != 0))) {
    table.refusal.code = LoadErrorCode::kUtf16;
    return table;
  }
  // Text mode: no byte order mark, CR LF read as LF; when the first line
  // ends in a CR followed by another character, every CR is a line end.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::size_t firstEnd = bytes.find_first_of("\r\n");
  const bool crLines = firstEnd != std::string_view::npos && bytes[firstEnd] == '\r' &&
                       firstEnd + 1 < bytes.size() && bytes[firstEnd + 1] != '\r' &&
                       bytes[firstEnd + 1] != '\n';
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += crLines && bytes[i] == '\r' ? '\n' : bytes[i];
  }
  std::vector<std::string_view> lines;
  std::size_t lineEnds = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(std::string_view(text).substr(start, end - start));
    if (end < text.size()) ++lineEnds;
    start = end + 1;
  }

  if (text.empty()) {
    table.refusal.code = LoadErrorCode::kEmpty;
    return table;
  }

  // A first line longer than 16 MiB is refused, whatever it holds.
  if (lines[0].size() > (std::size_t{16} << 20)) {
    table.refusal.code = LoadErrorCode::kFirstLineTooLong;
    return table;
  }
  // The first line fixes the columns, and names them when it is a header.
  const std::vector<std::string_view> fields = Fields(lines[0], IsFirstLineSeparator);
  const int cols = static_cast<int>(fields.size());
  if (cols < 3 || cols > 29) {
    table.refusal.code = LoadErrorCode::kFieldCount;
    table.refusal.fields = cols;
    return table;
  }
  const bool header = LeadingNumber(fields[0]).empty();
  table.cols = cols;
  table.headLines = header ? 1 : 0;
  for (int c = 0; c < cols; ++c) {
    table.names.push_back(header ? std::string(fields[static_cast<std::size_t>(c)])
                                 : "FIELD" + std::to_string(c));
  }
  const int rows = static_cast<int>(lines.size()) - table.headLines;
  const std::size_t cells = static_cast<std::size_t>(rows) * cols;
  table.values.assign(cells, 0.0);
  table.missing.assign(cells, 0);
  table.missingCount.assign(static_cast<std::size_t>(cols), 0);
  table.firstMissing.assign(static_cast<std::size_t>(cols), PlainMissingCell());
  std::vector<bool> anyNumber(static_cast<std::size_t>(cols), false);
  table.max.assign(static_cast<std::size_t>(cols), 0.0);
  table.min.assign(static_cast<std::size_t>(cols), 0.0);

  for (int r = 0; r < rows; ++r) {
    const std::size_t index = static_cast<std::size_t>(r + table.headLines);
    const std::string_view line = lines[index];
    const auto store = [&](int col, double value) {
      table.values[static_cast<std::size_t>(r) * cols + col] = value;
      double& max = table.max[static_cast<std::size_t>(col)];
      double& min = table.min[static_cast<std::size_t>(col)];
      if (!anyNumber[static_cast<std::size_t>(col)]) {
        anyNumber[static_cast<std::size_t>(col)] = true;
        max = value;
        min = value;
      } else {
        if (!(max > value)) max = value;
        if (!(min < value)) min = value;
      }
    };
    const auto miss = [&](int col, bool hasField, std::string_view field) {
      table.missing[static_cast<std::size_t>(r) * cols + col] = 1;
      if (table.missingCount[static_cast<std::size_t>(col)]++ > 0) return;
      PlainMissingCell& first = table.firstMissing[static_cast<std::size_t>(col)];
      first.row = r;
      first.hasField = hasField;
      first.field = std::string(field.substr(0, 40));
      first.cut = field.size() > 40;
    };
    const std::vector<std::string_view> rowFields = Fields(line, IsSeparator);
    const int given = std::min(cols, static_cast<int>(rowFields.size()));
    for (int col = 0; col < given; ++col) {
      const std::string_view field = rowFields[static_cast<std::size_t>(col)];
      if (LeadingNumber(field).empty()) {
        miss(col, true, field);
        continue;
      }
      double value = 0.0;
      if (!FieldValue(field, &value)) {
        PlainTable refused;
        refused.refusal.code = LoadErrorCode::kNumberTooLarge;
        refused.refusal.line = r + table.headLines + 1;
        refused.refusal.column = table.names[static_cast<std::size_t>(col)];
        return refused;
      }
      store(col, value);
    }
    // A separator before the line end leaves an empty field; a line without
    // any field has no field for any column.
    const bool hasLineEnd = index < lineEnds;
    int col = given;
    if (hasLineEnd && given > 0 && given < cols && IsSeparator(line.back())) {
      miss(col++, true, std::string_view());
    }
    for (; col < cols; ++col) miss(col, false, std::string_view());
  }
  table.rows = rows;
  return table;
}
