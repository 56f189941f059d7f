#include "core/RowParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Table {
  std::vector<double> data, max, min;
  std::vector<int> missing;        // row-major, 1 for a missing cell
  std::vector<std::string> first;  // per column: "line|field" of its first missing cell
  bool ok = true;
  bool full = true;  // the text held every row counted
  bool operator==(const Table& other) const {
    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() &&
             std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    return ok == other.ok && full == other.full && same(data, other.data) && same(max, other.max) &&
           same(min, other.min) && missing == other.missing && first == other.first;
  }
};

// "line|field" for a column's first missing cell: the field in quotes, with
// "..." when cut; "none" for a row without a field there; "" for no cell.
std::string Describe(const MissingCell& cell) {
  if (cell.row < 0) return "";
  const std::string field =
      cell.hasField ? "\"" + cell.field + (cell.cut ? "...\"" : "\"") : std::string("none");
  return std::to_string(cell.line) + "|" + field;
}

// Parses `text` given in pieces that end at the offsets in `cuts`.
Table Parse(const std::string& text, int rows, int cols, int skip, std::vector<std::size_t> cuts) {
  Table t;
  t.data.assign(static_cast<std::size_t>(rows * cols), 0.0);
  t.max.assign(static_cast<std::size_t>(cols), 0.0);
  t.min.assign(static_cast<std::size_t>(cols), 0.0);
  MissingCells missing;
  RowParser parser(t.data.data(), t.max.data(), t.min.data(), missing, rows, cols, skip);
  cuts.push_back(text.size());
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    if (!parser.Feed(std::string_view(text).substr(from, cut - from))) {
      t.ok = false;
      return t;
    }
    from = cut;
  }
  t.ok = parser.Finish();
  t.full = parser.full();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) t.missing.push_back(missing.IsMissing(r, c) ? 1 : 0);
  }
  for (int c = 0; c < cols; ++c) t.first.push_back(Describe(missing.First(c)));
  return t;
}

// Text with every kind of field, separator and line end the parser knows.
const char kText[] =
    "name x,y\n"
    "1.5e3 -2.25D-1,+7\n"
    "  ,\t0x10 inf 3.\n"
    "\n"
    "5,6,\n"
    "12345678901234567890.125e-3 .5 -.e3 9 9 9\n"
    "\v4\r 1e-999 -0\n"
    "77";

TEST(RowParserTest, ReadsRowsByTheFieldRules) {
  const Table t = Parse(kText, 7, 3, 1, {});
  ASSERT_TRUE(t.ok);
  // clang-format off
  const std::vector<double> expected = {
      1500, -0.225, 7,
      0, 0, 3,                        // 0x10 reads 0; inf is missing and keeps 0
      0, 0, 0,                        // blank line: no field at all
      5, 6, 0,                        // trailing separator: an empty field
      12345678901234567.890125, 0.5, 0,
      4, 0, -0.0,
      77, 0, 0,                       // last line without a line end
  };
  const std::vector<int> missing = {
      0, 0, 0,
      0, 1, 0,
      1, 1, 1,
      0, 0, 1,
      0, 0, 1,                        // -.e3 has no digit
      0, 0, 0,
      0, 1, 1,
  };
  // clang-format on
  EXPECT_EQ(t.data, expected);
  EXPECT_EQ(t.missing, missing);
  EXPECT_EQ(t.first, (std::vector<std::string>{"4|none", "3|\"inf\"", "4|none"}));
  // The extremes come from the numbers alone.
  EXPECT_EQ(t.max, (std::vector<double>{12345678901234567.890125, 6, 7}));
  // A value replaces the minimum unless the minimum is strictly less, so
  // -0.0 follows 3 in column 2.
  EXPECT_EQ(t.min, (std::vector<double>{0, -0.225, -0.0}));
  EXPECT_TRUE(std::signbit(t.min[2]));
}

TEST(RowParserTest, KeepsTheFirstMissingFieldOfEachColumnAsWritten) {
  const std::string longName = "NA_" + std::string(100, 'x');
  const struct {
    const char* what;
    std::string text;
    int rows;
    std::vector<std::string> first;
  } cases[] = {
      {"markers", "1 NA n/a\n2 ? -\n", 2, {"", "1|\"NA\"", "1|\"n/a\""}},
      {"only the first of a column", "NaN 1 2\nnan 3 4\n", 2, {"1|\"NaN\"", "", ""}},
      {"a lone sign or point", "- . +\n", 1, {"1|\"-\"", "1|\".\"", "1|\"+\""}},
      {"white space before a word", "\vNA\r 1 2\n", 1, {"1|\"\vNA\r\"", "", ""}},
      {"an empty field before the line end", "1,\n", 1, {"", "1|\"\"", "1|none"}},
      {"a long field is cut",
       "1 2 " + longName + "\n",
       1,
       {"", "", "1|\"" + longName.substr(0, 40) + "...\""}},
      {"exactly the shown length",
       "1 2 " + longName.substr(0, 40) + "\n",
       1,
       {"", "", "1|\"" + longName.substr(0, 40) + "\""}},
      {"the end of the file ends a field", "1 2 NA", 1, {"", "", "1|\"NA\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Table whole = Parse(c.text, c.rows, 3, 0, {});
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.first, c.first);
    for (std::size_t cut = 1; cut < c.text.size(); ++cut) {
      EXPECT_TRUE(Parse(c.text, c.rows, 3, 0, {cut}) == whole) << "cut at " << cut;
    }
  }
}

TEST(RowParserTest, AColumnWithoutNumbersHasExtremesZero) {
  const Table t = Parse("X 5 -3\nNA 7 x\n", 2, 3, 0, {});
  EXPECT_EQ(t.max, (std::vector<double>{0, 7, -3}));
  EXPECT_EQ(t.min, (std::vector<double>{0, 5, -3}));
}

TEST(RowParserTest, AnySplitIntoPiecesGivesTheSameTable) {
  const std::string text = kText;
  const Table whole = Parse(text, 7, 3, 1, {});
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    EXPECT_TRUE(Parse(text, 7, 3, 1, {cut}) == whole) << "cut at " << cut;
  }
  for (std::size_t piece = 1; piece < 8; ++piece) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = piece; at < text.size(); at += piece) cuts.push_back(at);
    EXPECT_TRUE(Parse(text, 7, 3, 1, cuts) == whole) << "pieces of " << piece;
  }
}

TEST(RowParserTest, RoundsTiesAndLongDigitStringsExactly) {
  // 1 + 2^-53, exactly halfway between 1 and the next double.
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  const std::string zeros(1000, '0');
  const std::string text = tie + " " + tie + zeros + "1 " + tie.substr(0, 40) + "\n" +  //
                           tie + "e0 +" + tie + zeros + "1D0 -" + tie + zeros + "\n";
  const double up = 1 + 0x1p-52;
  const Table whole = Parse(text, 2, 3, 0, {});
  EXPECT_EQ(whole.data, (std::vector<double>{1, up, 1, 1, up, -1}));
  for (std::size_t cut = 1; cut < text.size(); cut += 7) {
    EXPECT_TRUE(Parse(text, 2, 3, 0, {cut}) == whole) << "cut at " << cut;
  }
}

TEST(RowParserTest, OverflowFailsWhereverTheFieldIsCut) {
  const std::string text = "1 2 3\n4 1e999 6\n";
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    EXPECT_FALSE(Parse(text, 2, 3, 0, {cut}).ok) << "cut at " << cut;
  }
  // Fields beyond the last column are never read.
  EXPECT_TRUE(Parse("1 2 3 1e999\n", 1, 3, 0, {}).ok);
  EXPECT_FALSE(Parse("1 2 1e999", 1, 3, 0, {}).ok);
}

TEST(RowParserTest, StopsAtTheCountedRowsAndTellsAShorterText) {
  const Table more = Parse("1 1 1\n2 2 2\n3 3 3\n", 2, 3, 0, {});
  EXPECT_TRUE(more.full);
  EXPECT_EQ(more.data, (std::vector<double>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(more.missing, (std::vector<int>(6, 0)));
  // Fewer lines than the rows counted: the text is not the one counted, and
  // no row it lacks passes for a row of missing cells.
  const struct {
    const char* what;
    std::string text;
    int rows;
    int skip;
    bool full;
  } cases[] = {
      {"one line of two", "1 1 1\n", 2, 0, false},
      {"no line", "", 1, 0, false},
      {"the header alone", "X Y Z\n", 1, 1, false},
      {"the header cut short", "X Y", 1, 1, false},
      {"a last line without its line end", "1 1 1\n2 2", 2, 0, true},
      {"a last blank line", "1 1 1\n\n", 2, 0, true},
      {"a last line of separators only", "1 1 1\n \t", 2, 0, true},
      {"no row to read", "", 0, 0, true},
  };
  for (const auto& c : cases) {
    const Table whole = Parse(c.text, c.rows, 3, c.skip, {});
    EXPECT_TRUE(whole.ok) << c.what;
    EXPECT_EQ(whole.full, c.full) << c.what;
    for (std::size_t cut = 1; cut < c.text.size(); ++cut) {
      EXPECT_TRUE(Parse(c.text, c.rows, 3, c.skip, {cut}) == whole) << c.what << ", cut at " << cut;
    }
  }
  EXPECT_EQ(Parse("1 1 1\n", 2, 3, 0, {}).missing, (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

}  // namespace
