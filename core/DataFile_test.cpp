/*
 * Checks CDataFile through its public interface: a test writes text to a scratch file, loads it
 * and compares the resulting table with what the text should give. Small helpers flatten a table
 * into vectors of values, names, extremes and missing flags, so that one comparison covers a whole
 * table. The long list of cases fixes how text becomes cells; the tests after it cover the limits,
 * refusals, exact reading of large input, queries outside the table, statistics, and what Load and
 * Reset keep or clear.
 */
#include "core/DataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/testing/ScratchFile.h"
#include "platform/base/Trace.h"

namespace {

using Values = std::vector<double>;
using Names = std::vector<std::string>;

// Returns what Load returns: the number of data rows, or -1 for a refusal. The scratch file is
// local to this call, so a test that later compares the table's path makes its own ScratchFile
// instead.
int LoadText(CDataFile& table, const std::string& content) {
  ScratchFile file(content);
  return table.Load(file.path().c_str());
}

// Goes row by row, the order in which LoadCase lists its values. A missing cell appears here as 0,
// the same as a real zero, so MissingFlags is needed to tell them apart.
Values AllValues(const CDataFile& table) {
  Values values;
  for (int r = 0; r < table.GetRows(); ++r) {
    for (int c = 0; c < table.GetCols(); ++c) values.push_back(table.GetValue(r, c));
  }
  return values;
}

Names AllNames(const CDataFile& table) {
  Names names;
  for (int c = 0; c < table.GetCols(); ++c) names.push_back(table.GetName(c).str());
  return names;
}

// Takes a pointer to a member so that GetMax and GetMin share one loop. It fits const getters that
// map a column index to a double.
Values Column(const CDataFile& table, double (CDataFile::*get)(int) const) {
  Values values;
  for (int c = 0; c < table.GetCols(); ++c) values.push_back((table.*get)(c));
  return values;
}

// The names a table gives its columns when the first line is already data: FieldNames(3) is
// FIELD0, FIELD1, FIELD2.
Names FieldNames(int cols) {
  Names names;
  for (int c = 0; c < cols; ++c) names.push_back("FIELD" + std::to_string(c));
  return names;
}

// The prefix decides what kind of line results: Line(3, "c") is "c0,c1,c2\n", a header, while
// Line(3, "") is "0,1,2\n", a data line whose values equal their column indexes.
std::string Line(int fields, const std::string& prefix) {
  std::string line;
  for (int c = 0; c < fields; ++c)
    line += prefix + std::to_string(c) + (c + 1 < fields ? "," : "\n");
  return line;
}

// A data line of exactly 999 characters.
const std::string kLong999 = "0." + std::string(993, '7') + " 1 2";
// strtod stops at the first space, so this is the value of the first field alone, its 995
// characters without the " 1 2".
double LongValue() { return std::strtod(kLong999.c_str(), nullptr); }

// The state of a new or reset table; a failed Load leaves the same counts.
void ExpectEmpty(const CDataFile& table) {
  EXPECT_EQ(table.GetRows(), 0);
  EXPECT_EQ(table.GetCols(), 0);
  EXPECT_EQ(table.GetHeadLines(), 0);
  EXPECT_EQ(table.GetData(), nullptr);
  // Cell (0, 0) lies outside a table without rows, and -1.0 is the answer for a cell outside the
  // table.
  EXPECT_EQ(table.GetValue(0, 0), -1.0);
}

void ExpectDefaultSettings(const CDataFile& table) {
  EXPECT_EQ(table.GetCoordType(), 1);
  EXPECT_EQ(table.GetXCol(), 0);
  EXPECT_EQ(table.GetYCol(), 1);
}

// One text and the table it must give. The expected number of columns is not listed: it is the
// size of `names`, which must therefore be filled even when the file has no header.
struct LoadCase {
  const char* what;
  std::string content;
  int rows;
  int headLines;
  Names names;
  Values values;  // row-major
  Values max;
  Values min;
  std::vector<int> missing = {};  // row-major, 1 for a missing cell; empty when none is
};

// Returns an empty vector when no cell is missing, so that cases without gaps can leave `missing`
// out. With one gap or more the vector has a flag for every cell.
std::vector<int> MissingFlags(const CDataFile& table) {
  std::vector<int> flags;
  bool any = false;
  for (int r = 0; r < table.GetRows(); ++r) {
    for (int c = 0; c < table.GetCols(); ++c) {
      flags.push_back(table.IsMissing(r, c) ? 1 : 0);
      any = any || flags.back();
    }
  }
  return any ? flags : std::vector<int>();
}

// Each case states one rule of the format. For "1.5e3 1.5D3 2.5abc" the row is 1500, 1500, 2.5: D
// serves as an exponent letter and text after a number is dropped. In the next row 0x10 reads as
// 0, while inf and nan are missing cells.
TEST(DataFileTest, LoadsPointFiles) {
  const Names xyz = {"X", "Y", "Z"};
  const double v = LongValue();
  // clang-format off
  const LoadCase cases[] = {
      // what, content, rows, head lines, names, values (row-major), max, min
      {"a header names the columns", "X Y Zn\n1 2 3\n4 5 6\n",
       2, 1, {"X", "Y", "Zn"}, {1, 2, 3, 4, 5, 6}, {4, 5, 6}, {1, 2, 3}},
      {"a first point at x = 0 is kept", "0 1 2\n3 4 5\n",
       2, 0, FieldNames(3), {0, 1, 2, 3, 4, 5}, {3, 4, 5}, {0, 1, 2}},
      {"-0 and 0.0 begin with a number", "-0,7,8\n0.0\t9\t1\n",
       2, 0, FieldNames(3), {-0.0, 7, 8, 0, 9, 1}, {0, 9, 8}, {0, 7, 1}},
      {"a data line needs no header", "12.5 7.1 3",
       1, 0, FieldNames(3), {12.5, 7.1, 3}, {12.5, 7.1, 3}, {12.5, 7.1, 3}},
      {"inf, nan and a lone point are names", "inf nan .\n1 2 3\n",
       1, 1, {"inf", "nan", "."}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {"2.5abc, 0x10 and .5 begin with numbers", "2.5abc 0x10 .5\n",
       1, 0, FieldNames(3), {2.5, 0, 0.5}, {2.5, 0, 0.5}, {2.5, 0, 0.5}},
      {"runs of separators are one, leading ones skipped", "Dis,Zn,X\n  ,1,,2\t \t3\n",
       1, 1, {"Dis", "Zn", "X"}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {"extra fields ignored; a short row misses the rest",
       "X Y Z\n1,2,3,4\n1 2\n5 6 7\n",
       3, 1, xyz, {1, 2, 3, 1, 2, 0, 5, 6, 7}, {5, 6, 7}, {1, 2, 3},
       {0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"a separator before the line end makes an empty field", "X Y Z\n1 2 3\n5,6,\n",
       2, 1, xyz, {1, 2, 3, 5, 6, 0}, {5, 6, 3}, {1, 2, 3}, {0, 0, 0, 0, 0, 1}},
      {"a blank line is a row of missing cells", "X Y Z\n1 2 3\n\n4 5 6\n",
       3, 1, xyz, {1, 2, 3, 0, 0, 0, 4, 5, 6}, {4, 5, 6}, {1, 2, 3},
       {0, 0, 0, 1, 1, 1, 0, 0, 0}},
      {"CR LF is one line end", "X,Y,Z\r\n1,2,3\r\n5,6,\r\n\r\n",
       3, 1, xyz, {1, 2, 3, 5, 6, 0, 0, 0, 0}, {5, 6, 3}, {1, 2, 3},
       {0, 0, 0, 0, 0, 1, 1, 1, 1}},
      {"the number rule", "a b c\n1.5e3 1.5D3 2.5abc\n0x10 inf nan\n",
       2, 1, {"a", "b", "c"}, {1500, 1500, 2.5, 0, 0, 0}, {1500, 1500, 2.5}, {0, 1500, 2.5},
       {0, 0, 0, 0, 1, 1}},
      {"markers of a missing measurement", "X Y Z\nNA NaN -\nn/a ? .\n1 2 3\n",
       3, 1, xyz, {0, 0, 0, 0, 0, 0, 1, 2, 3}, {1, 2, 3}, {1, 2, 3},
       {1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {"a column without numbers has extremes 0", "X Y Z\n5 NA -2\n7 x -1\n",
       2, 1, xyz, {5, 0, -2, 7, 0, -1}, {7, 0, -1}, {5, 0, -2}, {0, 1, 0, 0, 1, 0}},
      {"underflow reads as strtod does", "1e-999 -1e-999 4.9e-324\n",
       1, 0, FieldNames(3), {0, -0.0, 4.9e-324}, {0, -0.0, 4.9e-324}, {0, -0.0, 4.9e-324}},
      {"a last line without line end has no line-end field", "X Y Z\n1 2 3\n4 5",
       2, 1, xyz, {1, 2, 3, 4, 5, 0}, {4, 5, 3}, {1, 2, 3}, {0, 0, 0, 0, 0, 1}},
      {"a last line of separators is a row without fields", "X Y Z\n1 2 3\n \t",
       2, 1, xyz, {1, 2, 3, 0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {0, 0, 0, 1, 1, 1}},
      {"a header alone is 0 rows", "X Y Z\n",
       0, 1, xyz, {}, {0, 0, 0}, {0, 0, 0}},
      {"a header alone without line end", "lon,lat,zinc",
       0, 1, {"lon", "lat", "zinc"}, {}, {0, 0, 0}, {0, 0, 0}},
      {"a byte order mark is not part of the first field", "\xEF\xBB\xBF" "1 2 3\n",
       1, 0, FieldNames(3), {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {"a line of any length is one row",
       "X Y Z\n1 2 3" + std::string(5000, ' ') + "4\n" + kLong999 + "\n",
       2, 1, xyz, {1, 2, 3, v, 1, 2}, {1, 2, 3}, {v, 1, 2}},
  };
  // clang-format on
  for (const LoadCase& c : cases) {
    // Names the case in a failure report, since all cases share the same checks.
    SCOPED_TRACE(c.what);
    CDataFile table;
    EXPECT_EQ(LoadText(table, c.content), c.rows);
    EXPECT_EQ(table.GetRows(), c.rows);
    EXPECT_EQ(table.GetCols(), static_cast<int>(c.names.size()));
    EXPECT_EQ(table.GetHeadLines(), c.headLines);
    EXPECT_EQ(AllNames(table), c.names);
    // Compares with ==, for which -0.0 equals 0.0, so a lost sign would pass here;
    // KeepsTheSignOfZero checks it.
    EXPECT_EQ(AllValues(table), c.values);
    // Missing cells must not enter the extremes although they read as 0: in the short-row case
    // column Z holds 3, missing, 7, and its minimum is 3. Only a column without numbers has both
    // extremes 0.
    EXPECT_EQ(Column(table, &CDataFile::GetMax), c.max);
    EXPECT_EQ(Column(table, &CDataFile::GetMin), c.min);
    EXPECT_EQ(MissingFlags(table), c.missing);
    EXPECT_EQ(table.HasMissing(), !c.missing.empty());
    EXPECT_EQ(table.GetLoadError().code, LoadErrorCode::kNone);
    // -1 marks a column for which no selection was set.
    for (int col = 0; col < table.GetCols(); ++col) EXPECT_EQ(table.GetSelect(col), -1);
    // Holds for a header alone too: a loaded table with 0 rows has a data pointer, unlike an empty
    // or refused one.
    ASSERT_NE(table.GetData(), nullptr);
  }
}

TEST(DataFileTest, KeepsTheSignOfZero) {
  CDataFile table;
  ASSERT_EQ(LoadText(table, "-0 -0.0e5 -.0\n"), 1);
  // signbit is needed because -0.0 == 0.0 is true.
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::signbit(table.GetValue(0, c))) << c;
}

// Checks both sides of the limit of 29 columns, once with a header and once with data on the first
// line, since both kinds must be counted.
TEST(DataFileTest, TwentyNineFieldsLoadThirtyAreRefused) {
  CDataFile named;
  EXPECT_EQ(LoadText(named, Line(29, "c") + Line(29, "")), 1);
  EXPECT_EQ(named.GetCols(), 29);
  EXPECT_EQ(named.GetName(28), "c28");
  // Line(29, "") puts each column's index in its cell, so the last cell holds 28.
  EXPECT_EQ(named.GetValue(0, 28), 28);
  CDataFile plain;
  EXPECT_EQ(LoadText(plain, Line(29, "")), 1);
  EXPECT_EQ(plain.GetName(28), "FIELD28");
  CDataFile wide;
  EXPECT_EQ(LoadText(wide, Line(30, "c") + Line(30, "")), -1);
  CDataFile wideData;
  EXPECT_EQ(LoadText(wideData, Line(30, "")), -1);
}

// The first line alone sets the number of columns, so "1 2" is refused even though the next line
// has three fields. A number beyond the range of a double refuses the whole file, wherever its row
// is, and is not turned into a missing cell.
TEST(DataFileTest, RefusesWhatIsNotAPointFile) {
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty file", ""},
      {"two fields", "1 2\n3 4 5\n"},
      {"two header fields", "X,Y\n1,2,3\n"},
      {"blank first line", "\n1 2 3\n"},
      {"first line of separators", " ,\t,\r\n1 2 3\n"},
      {"overflow in a data row", "X Y Z\n1 1e999 2\n"},
      {"overflow in the first line", "1e999 2 3\n"},
      {"negative overflow", "X Y Z\n1 2 3\n1 2 -1e999\n"},
      {"overflow by a long mantissa", "X Y Z\n1 2 " + std::string(400, '9') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDataFile table;
    EXPECT_EQ(LoadText(table, c.content), -1);
    ExpectEmpty(table);  // nothing half-read stays in a failed table
  }
  CDataFile missing;
  // A file that cannot be opened and a folder, which cannot be read as a file, give the same -1 as
  // bad content.
  EXPECT_EQ(missing.Load((testing::TempDir() + "no such file.txt").c_str()), -1);
  CDataFile directory;
  EXPECT_EQ(directory.Load(testing::TempDir().c_str()), -1);
}

// Only fields that become cells are read as numbers. The fourth field of a three-column row is
// skipped, and 1e999 in a header is just a name, because the first field X already made that line
// a header.
TEST(DataFileTest, OverflowBeyondTheLastColumnIsNeverRead) {
  CDataFile table;
  EXPECT_EQ(LoadText(table, "X Y Z\n1 2 3 1e999\n"), 1);
  CDataFile header;
  EXPECT_EQ(LoadText(header, "X 1e999 Z\n1 2 3\n"), 1);
  EXPECT_EQ(header.GetName(1), "1e999");
}

TEST(DataFileTest, WindowsFixtureWithByteOrderMark) {
  CDataFile table;
  // The macro must be a string literal, since it is joined to the file name by literal
  // concatenation.
  ASSERT_EQ(table.Load(DALK_TESTDATA_DIR "/wells_crlf.txt"), 4);
  EXPECT_EQ(AllNames(table), (Names{"lon", "lat", "zinc", "lead"}));
  // "77,\r\n": the separator before the line end leaves lead empty.
  EXPECT_TRUE(table.IsMissing(3, 3));
  EXPECT_EQ(table.GetValue(3, 3), 0.0);
  // The empty cell in this column reads as 0, so a minimum of 12 shows that it was left out.
  EXPECT_EQ(table.GetMin(3), 12.0);
  EXPECT_EQ(table.GetMissingCount(3), 1);
  EXPECT_EQ(table.GetFirstMissing(3).line, 5);
  EXPECT_EQ(table.GetValue(2, 2), 1500);  // Fortran exponent
  EXPECT_EQ(table.GetMax(0), 116.42);
}

// A file over several read chunks, with fields of every length cut at the
// chunk boundaries: each value must be the exact double of its text.
TEST(DataFileTest, LargeFileReadsEveryValueExactly) {
  // A fixed seed makes repeated runs of one build test the same text.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-1e6, 1e6);
  std::string content = "x y v1 v2\r\n";
  std::vector<std::string> fields;
  // Stops at the first full row beyond 3 MiB, so the content always ends with a complete line of
  // four fields.
  while (content.size() < 3u * 1024 * 1024) {
    for (int c = 0; c < 4; ++c) {
      char text[64];
      // Prints 1 to 17 significant digits, which varies the length of the fields and so where they
      // fall in a chunk. The printed text is what gets stored, so the expected value comes from
      // the rounded text and not from the random number.
      std::snprintf(text, sizeof text, "%.*g", static_cast<int>(random() % 17) + 1,
                    uniform(random));
      fields.push_back(text);
      content += text;
      // Mixes a lone tab with " , ", a run of three separators that must count as one, and both
      // kinds of line end within one file.
      content += (c < 3) ? ((random() % 2) ? "\t" : " , ") : ((random() % 2) ? "\r\n" : "\n");
    }
  }
  CDataFile table;
  // Four fields make a row; the header was not added to `fields`, so it does not count.
  ASSERT_EQ(LoadText(table, content), static_cast<int>(fields.size() / 4));
  // Field i is the cell at row i / 4 and column i % 4, as the data is row-major: field 6 is row 1,
  // column 2. ASSERT stops at the first wrong value, so a misplaced field does not report every
  // later one.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const double expected = std::strtod(fields[i].c_str(), nullptr);
    ASSERT_EQ(table.GetData()[i], expected) << "field " << i << " \"" << fields[i] << "\"";
  }
}

TEST(DataFileTest, LongNumbersAndNamesAreReadWhole) {
  // The value is 3.333... with 3000 threes in the text. It differs from 10/3 by far less than a
  // double can resolve, so reading all digits must give the double of 10.0 / 3; stopping early
  // could give another one.
  const std::string digits = "0." + std::string(3000, '3') + "e1";
  const std::string name(3000, 'N');
  CDataFile table;
  ASSERT_EQ(LoadText(table, name + " y z\n" + digits + " 1 2\n"), 1);
  EXPECT_EQ(table.GetName(0), name.c_str());
  EXPECT_EQ(table.GetValue(0, 0), 10.0 / 3);
}

TEST(DataFileTest, QueriesOutsideTheTableAnswerWithoutFailing) {
  CDataFile table;
  EXPECT_EQ(table.GetValue(0, 0), -1.0);  // empty table
  EXPECT_EQ(table.GetMax(0), -1.0);
  EXPECT_EQ(table.GetSelect(0), -1);
  ASSERT_EQ(LoadText(table, "X Y Z\n1 2 3\n4 NA 6\n"), 2);
  // The nearest indexes outside a table of 2 rows and 3 columns: one below the first and one past
  // the last.
  const int badRows[] = {-1, 2};
  const int badCols[] = {-1, 3};
  for (int row : badRows) {
    EXPECT_EQ(table.GetValue(row, 0), -1.0) << row;
    // Column 1 does hold a missing cell in row 1, yet a row outside the table must not be reported
    // as missing.
    EXPECT_FALSE(table.IsMissing(row, 1)) << row;
  }
  for (int col : badCols) {
    SCOPED_TRACE(col);
    EXPECT_EQ(table.GetValue(0, col), -1.0);
    EXPECT_EQ(table.GetMax(col), -1.0);
    EXPECT_EQ(table.GetMin(col), -1.0);
    EXPECT_EQ(table.GetName(col), "");
    table.SetSelect(col, 1);  // ignored
    EXPECT_EQ(table.GetSelect(col), -1);
    EXPECT_FALSE(table.IsMissing(0, col));
    EXPECT_EQ(table.GetMissingCount(col), 0);
    EXPECT_EQ(table.GetFirstMissing(col).row, -1);
    EXPECT_EQ(table.Sum(col), -2.0);  // GetValue's -1.0 for each of the two rows
    // Both rows answer -1.0, and equal values have no variance.
    EXPECT_EQ(table.Variance(col), 0.0);
  }
  // The ignored SetSelect calls and the failed queries leave the cells as they were loaded.
  EXPECT_EQ(table.GetValue(1, 2), 6.0);
  EXPECT_TRUE(table.IsMissing(1, 1));
}

TEST(DataFileTest, SumAndSampleVariance) {
  CDataFile two;
  ASSERT_EQ(LoadText(two, "X Y Z\n1 0 5\n3 0 5\n"), 2);
  EXPECT_EQ(two.Sum(0), 4.0);
  EXPECT_EQ(two.Variance(0), 2.0);  // mean 2, divisor n - 1 = 1
  EXPECT_EQ(two.Variance(2), 0.0);
  CDataFile one;
  ASSERT_EQ(LoadText(one, "X Y Z\n1 2 3\n"), 1);
  // A single number leaves n - 1 = 0 as divisor; the answer is 0 and not a NaN from dividing by
  // it.
  EXPECT_EQ(one.Variance(0), 0.0);
  CDataFile none;
  ASSERT_EQ(LoadText(none, "X Y Z\n"), 0);
  EXPECT_EQ(none.Sum(0), 0.0);
  EXPECT_EQ(none.Variance(0), 0.0);
  // Missing cells take no part: the numbers 1 and 3 of column 0, the one
  // number of column 1.
  CDataFile gaps;
  // The row "3" and the blank line after it both count as rows, which makes 4, and add missing
  // cells. Column 2 therefore has only the two fives, with sum 10.
  ASSERT_EQ(LoadText(gaps, "X Y Z\n1 NA 5\nNA 9 5\n3\n\n"), 4);
  EXPECT_EQ(gaps.Sum(0), 4.0);
  EXPECT_EQ(gaps.Variance(0), 2.0);
  EXPECT_EQ(gaps.Variance(1), 0.0);
  EXPECT_EQ(gaps.Sum(2), 10.0);
}

// Both slash and backslash count as separators, even mixed in one path. A dot counts only after
// the last separator: "C:\\my.data\\points" has its dot in a folder name, so the title is empty,
// just as for a name without a dot.
TEST(DataFileTest, FileTitleLiesBetweenLastSeparatorAndLastDot) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"C:\\data\\points.txt", "points"}, {"points.txt", "points"},
      {"C:\\data\\a.b.txt", "a.b"},       {"C:\\data\\points", ""},
      {"C:\\my.data\\points", ""},        {"C:\\data\\.txt", ""},
      {"/home/ana/points.txt", "points"}, {"/home/ana.b/points", ""},
      {"/home/ana\\mixed/w.txt", "w"},    {"", ""},
  };
  for (const auto& c : cases) {
    CDataFile table;
    table.Load(c.path);  // fails, but keeps the path
    EXPECT_EQ(table.GetFileName(), c.path);
    EXPECT_EQ(table.GetFileTitle(), c.title) << c.path;
  }
}

TEST(DataFileTest, SettingsDefaultsResetAndSelection) {
  CDataFile table;
  ExpectEmpty(table);
  ExpectDefaultSettings(table);
  EXPECT_TRUE(table.GetFileName().IsEmpty());

  table.SetCoordType(0);
  // Set before any file is loaded, so the table accepts column numbers it does not have yet.
  table.SetCoordCols(2, 3);
  // Kept in a variable because the path is compared again after Reset.
  ScratchFile file("X Y Z W\n1 2 3 4\n");
  ASSERT_EQ(table.Load(file.path().c_str()), 1);
  // Loading keeps the coordinate settings; only Reset restores them.
  EXPECT_EQ(table.GetCoordType(), 0);
  EXPECT_EQ(table.GetXCol(), 2);
  EXPECT_EQ(table.GetYCol(), 3);
  table.SetSelect(2, 1);
  table.SetSelect(3, 0);
  EXPECT_EQ(table.GetSelect(2), 1);
  EXPECT_EQ(table.GetSelect(3), 0);
  // Selecting columns 2 and 3 leaves the others at -1, so 0 is a set value and differs from never
  // set.
  EXPECT_EQ(table.GetSelect(0), -1);

  table.Reset();
  ExpectEmpty(table);
  ExpectDefaultSettings(table);
  // Reset drops the data and the settings but keeps the path of the last load.
  EXPECT_EQ(table.GetFileName(), file.path().c_str());
}

// The second file has one column more and no header, so rows, names or head lines left from the
// first would show up in the counts and vectors.
TEST(DataFileTest, LoadingAgainReplacesTheTable) {
  CDataFile table;
  ASSERT_EQ(LoadText(table, "X Y Z\n1 2 3\n4 5 6\n"), 2);
  ASSERT_EQ(LoadText(table, "7 8 9 10\n"), 1);
  EXPECT_EQ(table.GetHeadLines(), 0);
  EXPECT_EQ(AllNames(table), FieldNames(4));
  EXPECT_EQ(AllValues(table), (Values{7, 8, 9, 10}));
}

// Alternates good loads, failed loads and resets, so that each of them meets a table that has
// already given up its data.
TEST(DataFileTest, ResetAfterAFailedLoadReleasesNothingTwice) {
  std::string trace;
  // Declared after `trace`, so the sink, which holds a reference to it, is destroyed first.
  const ScopedTraceSink sink([&trace](const std::string& text) { trace += text; });
  {
    // The inner block ends the table's life while the sink still listens, so the destructor's
    // output is caught.
    CDataFile table;
    ASSERT_EQ(LoadText(table, "X Y Z\n1 2 3\n"), 1);
    table.Reset();
    EXPECT_EQ(LoadText(table, "X Y Z\n1 1e999 3\n"), -1);
    table.Reset();
    table.Reset();
    EXPECT_EQ(LoadText(table, "1 2\n"), -1);
    EXPECT_EQ(trace, "");
  }
  // The destructor writes exactly this line once, and nothing else was traced before it.
  EXPECT_EQ(trace, "CDATAFILE DECONSTRUCT\n");
}

}  // namespace
