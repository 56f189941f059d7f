/*
 * Loads a text table of numbers in two passes over one PointInput and answers queries on it. Scan
 * counts lines and columns, takes names from the first line and allocates the arrays; Load then
 * rewinds the input and lets RowParser fill them. Failures in either pass go through Fail, which
 * drops the table, keeps the error and returns -1. The getters check their indices against the row
 * and column counts, which are zero while no table is held.
 */
#include "core/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "core/FirstLineSplitter.h"
#include "core/PointInput.h"
#include "core/RowParser.h"
#include "platform/base/SystemMemory.h"
#include "platform/base/Trace.h"

namespace {

// Works on a piece of any size, also one that ends in a line end: the next search then covers zero
// bytes and finds nothing.
int64_t CountLineEnds(std::string_view text) {
  int64_t count = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    ++count;
    p = static_cast<const char*>(lf) + 1;
  }
  return count;
}

}  // namespace

CDataFile::CDataFile()
    : m_nCoordType(kLonLat), m_nXCol(0), m_nYCol(1), m_nHeadLines(0), m_nRows(0), m_nCols(0) {}

CDataFile::~CDataFile() { AfxTrace("CDATAFILE DECONSTRUCT\n"); }

// Leaves the path, the load error, and the coordinate type and columns alone, so these last two
// outlive a new load; Reset puts them back to their defaults.
void CDataFile::ReleaseTable() {
  m_pData.reset();
  m_pMax.reset();
  m_pMin.reset();
  m_pNames.reset();
  m_pSelect.reset();
  m_missing.Reset(0, 0);
  m_loadNotes = LoadNotes();
  m_strLayerName.Empty();
  m_coordinateSystem = CoordinateSystem();
  m_nRows = 0;
  m_nCols = 0;
  m_nHeadLines = 0;
}

void CDataFile::Reset() {
  ReleaseTable();
  m_loadError = LoadError();
  m_nCoordType = kLonLat;
  m_nXCol = 0;
  m_nYCol = 1;
}

// The error comes by value, so it is complete before ReleaseTable clears the names and counts it
// may have been built from.
int CDataFile::Fail(LoadError error) {
  ReleaseTable();
  m_loadError = std::move(error);
  return -1;
}

int CDataFile::Fail(LoadErrorCode code) {
  LoadError error;
  error.code = code;
  return Fail(std::move(error));
}

// First pass: sizes the table without storing a number. Returns the count of data rows, which is 0
// for a lone header line, or -1 after Fail.
int CDataFile::Scan(PointInput& input) {
  try {
    FirstLineSplitter first;
    const auto fieldCount = [&first] {
      LoadError error;
      error.code = LoadErrorCode::kFieldCount;
      error.fields = first.fields();
      error.semicolons = first.semicolons();
      return error;
    };
    const auto outsideFormat = [&first] {
      return first.fields() < FirstLineSplitter::kMinFields ||
             first.fields() > FirstLineSplitter::kMaxFields;
    };
    int64_t lineEnds = 0;
    // Starting with a line end makes input without a byte count as 0 lines, which is refused as
    // empty. "a\nb" has one line end and a last byte 'b', so 2 lines.
    char last = '\n';
    for (std::string_view piece = input.Next(); !piece.empty(); piece = input.Next()) {
      if (!first.done()) {
        first.Feed(piece);
        if (first.tooLong()) return Fail(LoadErrorCode::kFirstLineTooLong);
        // Refuses a wrong column count as soon as the first line is complete, without reading the
        // rest of a large file.
        if (first.done() && outsideFormat()) return Fail(fieldCount());
      }
      if (m_loadNotes.semicolonLine == 0) {
        if (const void* semicolon = std::memchr(piece.data(), ';', piece.size())) {
          const std::size_t before =
              static_cast<std::size_t>(static_cast<const char*>(semicolon) - piece.data());
          m_loadNotes.semicolonLine = lineEnds + CountLineEnds(piece.substr(0, before)) + 1;
        }
      }
      lineEnds += CountLineEnds(piece);
      last = piece.back();
    }
    if (input.failed()) return Fail(input.error());
    // A last line without a line end is a line too.
    const int64_t lines = lineEnds + (last != '\n' ? 1 : 0);
    if (lines < 1) return Fail(LoadErrorCode::kEmpty);
    first.Finish();
    // Input that ended before the splitter was done has not met the check in the loop, so it is
    // checked here.
    if (outsideFormat()) return Fail(fieldCount());
    if (lines > std::numeric_limits<int32_t>::max()) return Fail(LoadErrorCode::kTooManyLines);

    const int rows = static_cast<int>(lines);
    const int cols = static_cast<int>(first.fields());
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // A table beyond the machine's memory (beside the text a pipe left in
    // it) is refused before it is allocated: an allocation that size may
    // seem to succeed and fail only when touched.
    const double memory = PhysicalMemoryBytes();
    // Computed in double, so the sum cannot wrap around. A memory figure of zero or less switches
    // the check off.
    const double bytes =
        static_cast<double>(cells) * sizeof(double) + static_cast<double>(input.kept());
    if (memory > 0 && bytes > memory) return Fail(LoadErrorCode::kOutOfMemory);
    // Sized by all lines, the header included: 11 lines of 5 columns take 55 cells, though with a
    // header only 10 rows are then counted.
    m_pData = std::make_unique<double[]>(cells);
    m_pMax = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pMin = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pNames = std::make_unique<CString[]>(static_cast<std::size_t>(cols));
    m_pSelect = std::make_unique<int16_t[]>(static_cast<std::size_t>(cols));
    for (int j = 0; j < cols; ++j) {
      m_pSelect[j] = kNeverSet;
      if (first.header()) {
        m_pNames[j] = CString(first.names()[static_cast<std::size_t>(j)]);
      } else {
        m_pNames[j].Format("FIELD%d", j);
      }
    }
    m_nRows = rows;
    m_nCols = cols;
    if (first.header()) {
      m_nHeadLines += 1;
      m_nRows -= 1;
    }
  } catch (const std::bad_alloc&) {
    // Also frees the arrays that were allocated before the one that failed.
    return Fail(LoadErrorCode::kOutOfMemory);
  }
  return m_nRows;
}

int CDataFile::Load(const CString& path) { return Load(path, CString()); }

// Second pass included, the input must give the same bytes twice, since the arrays have the size
// the first pass counted. Returns the data rows, or -1 with the reason in m_loadError.
int CDataFile::Load(const CString& path, PointInput& input) {
  m_strFileName = path;
  ReleaseTable();
  m_loadError = LoadError();
  LoadError error;
  if (!input.Open(m_strFileName, error)) return Fail(std::move(error));
  if (Scan(input) < 0) return -1;
  if (!input.Rewind(error)) return Fail(std::move(error));
  try {
    RowParser parser(m_pData.get(), m_pMax.get(), m_pMin.get(), m_missing, m_nRows, m_nCols,
                     m_nHeadLines);
    const auto tooLarge = [this, &parser] {
      LoadError error;
      error.code = LoadErrorCode::kNumberTooLarge;
      error.line = int64_t{m_nHeadLines} + parser.row() + 1;
      error.column = m_pNames[parser.col()].str();
      return error;
    };
    bool overflow = false;
    while (!parser.full() && !overflow) {
      const std::string_view piece = input.Next();
      if (piece.empty()) break;
      overflow = !parser.Feed(piece);
    }
    // Finish is left out after an overflow, so that the parser still stands at the row and column
    // to report, and after a read error, when the text is cut short.
    if (!overflow && !input.failed()) overflow = !parser.Finish();
    // A file that changed explains whatever else went wrong: both passes
    // must have read the same bytes, every row counted included.
    if (input.Changed()) return Fail(LoadErrorCode::kChanged);
    if (input.failed()) return Fail(input.error());
    if (overflow) return Fail(tooLarge());
    // Fewer rows than the first pass counted means that the two passes saw different content.
    if (!parser.full()) return Fail(LoadErrorCode::kChanged);
    m_loadNotes.decimalCommaLine = parser.decimalCommaLine();
  } catch (const std::bad_alloc&) {
    return Fail(LoadErrorCode::kOutOfMemory);
  }
  return m_nRows;
}

double CDataFile::GetValue(int row, int col) const {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return -1.0;
  return m_pData[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nCols) +
                 static_cast<std::size_t>(col)];
}

double CDataFile::GetMax(int col) const {
  if (col < 0 || col >= m_nCols) return -1.0;
  return m_pMax[col];
}

double CDataFile::GetMin(int col) const {
  if (col < 0 || col >= m_nCols) return -1.0;
  return m_pMin[col];
}

CString CDataFile::GetName(int col) const {
  if (col < 0 || col >= m_nCols) return CString();
  return m_pNames[col];
}

// A column out of range looks the same as one whose flag was never set.
int CDataFile::GetSelect(int col) const {
  if (col < 0 || col >= m_nCols) return kNeverSet;
  return m_pSelect[col];
}

void CDataFile::SetSelect(int col, int16_t flag) {
  if (col < 0 || col >= m_nCols) return;
  m_pSelect[col] = flag;
}

void CDataFile::SetCoordCols(int16_t xCol, int16_t yCol) {
  m_nXCol = xCol;
  m_nYCol = yCol;
}

// Adds only the values present; a column with none gives 0.
double CDataFile::Sum(int col) const {
  double sum = 0.0;
  for (int row = 0; row < m_nRows; ++row) {
    if (!IsMissing(row, col)) sum += GetValue(row, col);
  }
  return sum;
}

// Sample variance over the values present, in two passes: the mean first, then the squared
// deviations. For 2, 4, a missing value and 6 the mean is 4 and the squares add up to 8, so the
// result is 8 / 2 = 4. Fewer than two numbers give 0, which also keeps the divisor above zero.
double CDataFile::Variance(int col) const {
  const int numbers = m_nRows - GetMissingCount(col);
  if (numbers <= 1) return 0.0;
  const double mean = Sum(col) / numbers;
  double squares = 0.0;
  for (int row = 0; row < m_nRows; ++row) {
    if (IsMissing(row, col)) continue;
    const double deviation = GetValue(row, col) - mean;
    squares += deviation * deviation;
  }
  return squares / (numbers - 1);
}

CString CDataFile::GetFileTitle() const {
  // Both '\' and '/' separate directories.
  const int slash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
  const int dot = m_strFileName.ReverseFind('.');
  const CString stem = dot < 0 ? CString() : m_strFileName.Left(dot);
  // For "data/rd.site.txt" the slash is at 4 and the last dot at 12: the stem has 12 characters
  // and its last 12 - 4 - 1 = 7 are "rd.site". Without a directory `slash` is -1 and the whole
  // stem remains.
  return stem.Right(stem.GetLength() - slash - 1);
}
