#include "core/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "core/FirstLineSplitter.h"
#include "core/RowParser.h"
#include "core/TextChunkReader.h"
#include "platform/base/SystemMemory.h"
#include "platform/base/Trace.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kMinCols = 3;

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
    : m_nCoordType(1), m_nXCol(0), m_nYCol(1), m_nHeadLines(0), m_nRows(0), m_nCols(0) {}

CDataFile::~CDataFile() { AfxTrace("CDATAFILE DECONSTRUCT\n"); }

void CDataFile::ReleaseTable() {
  m_pData.reset();
  m_pMax.reset();
  m_pMin.reset();
  m_pNames.reset();
  m_pSelect.reset();
  m_missing.Reset(0, 0);
  m_nRows = 0;
  m_nCols = 0;
  m_nHeadLines = 0;
}

void CDataFile::Reset() {
  ReleaseTable();
  m_loadError = LoadError();
  m_nCoordType = 1;
  m_nXCol = 0;
  m_nYCol = 1;
}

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

int CDataFile::Scan(const CString& path) {
  ReleaseTable();
  m_loadError = LoadError();
  errno = 0;
  FilePtr file(std::fopen(path, "rb"));
  if (!file) return Fail(LoadError::FromSystem(LoadErrorCode::kCannotOpen, errno));
  try {
    TextChunkReader reader(file.get());
    FirstLineSplitter first;
    const auto fieldCount = [&first] {
      LoadError error;
      error.code = LoadErrorCode::kFieldCount;
      error.fields = first.fields();
      return error;
    };
    const auto outsideFormat = [&first] {
      return first.fields() < kMinCols || first.fields() > FirstLineSplitter::kMaxFields;
    };
    int64_t lineEnds = 0;
    char last = '\n';
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
      if (!first.done()) {
        first.Feed(piece);
        if (first.done() && outsideFormat()) return Fail(fieldCount());
      }
      lineEnds += CountLineEnds(piece);
      last = piece.back();
    }
    if (reader.failed()) {
      return Fail(LoadError::FromSystem(LoadErrorCode::kCannotRead, reader.error()));
    }
    // A last line without a line end is a line too.
    const int64_t lines = lineEnds + (last != '\n' ? 1 : 0);
    if (lines < 1) return Fail(LoadErrorCode::kEmpty);
    first.Finish();
    if (outsideFormat()) return Fail(fieldCount());
    if (lines > std::numeric_limits<int32_t>::max()) return Fail(LoadErrorCode::kTooManyLines);

    const int rows = static_cast<int>(lines);
    const int cols = static_cast<int>(first.fields());
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // A table beyond the machine's memory is refused before it is allocated:
    // an allocation that size may seem to succeed and fail only when touched.
    const double memory = PhysicalMemoryBytes();
    if (memory > 0 && static_cast<double>(cells) * sizeof(double) > memory) {
      return Fail(LoadErrorCode::kOutOfMemory);
    }
    m_pData = std::make_unique<double[]>(cells);
    m_pMax = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pMin = std::make_unique<double[]>(static_cast<std::size_t>(cols));
    m_pNames = std::make_unique<CString[]>(static_cast<std::size_t>(cols));
    m_pSelect = std::make_unique<int16_t[]>(static_cast<std::size_t>(cols));
    for (int j = 0; j < cols; ++j) {
      m_pSelect[j] = -1;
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
    return Fail(LoadErrorCode::kOutOfMemory);
  }
  return m_nRows;
}

int CDataFile::Load(const CString& path) {
  m_strFileName = path;
  if (Scan(m_strFileName) < 0) return -1;
  errno = 0;
  FilePtr file(std::fopen(m_strFileName, "rb"));
  if (!file) return Fail(LoadError::FromSystem(LoadErrorCode::kCannotOpen, errno));
  try {
    TextChunkReader reader(file.get());
    RowParser parser(m_pData.get(), m_pMax.get(), m_pMin.get(), m_missing, m_nRows, m_nCols,
                     m_nHeadLines);
    const auto tooLarge = [this, &parser] {
      LoadError error;
      error.code = LoadErrorCode::kNumberTooLarge;
      error.line = int64_t{m_nHeadLines} + parser.row() + 1;
      error.column = m_pNames[parser.col()].str();
      return error;
    };
    while (!parser.full()) {
      const std::string_view piece = reader.Next();
      if (piece.empty()) break;  // the file shrank: the rows left are missing
      if (!parser.Feed(piece)) return Fail(tooLarge());
    }
    if (reader.failed()) {
      return Fail(LoadError::FromSystem(LoadErrorCode::kCannotRead, reader.error()));
    }
    if (!parser.Finish()) return Fail(tooLarge());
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

int CDataFile::GetSelect(int col) const {
  if (col < 0 || col >= m_nCols) return -1;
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

double CDataFile::Sum(int col) const {
  double sum = 0.0;
  for (int row = 0; row < m_nRows; ++row) {
    if (!IsMissing(row, col)) sum += GetValue(row, col);
  }
  return sum;
}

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
  return stem.Right(stem.GetLength() - slash - 1);
}
