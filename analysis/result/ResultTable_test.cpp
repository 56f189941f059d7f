#include "analysis/result/ResultTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<CString> Names(std::initializer_list<const char*> names) {
  return std::vector<CString>(names.begin(), names.end());
}

// Where each column is, for headers with and without appended pair counts,
// and for headers that do not follow the layout.
TEST(ResultLayoutTest, ColumnsOfTheLayout) {
  struct Case {
    std::vector<CString> names;
    int properties, layoutColumns;
    std::vector<int> pairs;
  };
  const Case cases[] = {
      {Names({"Dis", "Density", "A", "REL_Dis", "REL_A"}), 1, 5, {-1}},
      {Names({"Dis", "Density", "A", "B", "REL_Dis", "REL_A", "REL_B", "N_B"}), 2, 7, {-1, 7}},
      {Names({"Dis", "Density", "A", "B", "REL_Dis", "REL_A", "REL_B", "N_A", "N_B"}),
       2, 7, {7, 8}},
      // A property named like a pair count column is still a property, and
      // the appended column is the other's count.
      {Names({"Dis", "Density", "N_A", "A", "REL_Dis", "REL_N_A", "REL_A", "N_A"}),
       2, 7, {-1, 7}},
      // Three columns: the relative density alone.
      {Names({"Dis", "Density", "REL_Dis"}), 0, 3, {}},
      // Not our header: every column counts, h = (columns - 1) / 2.
      {Names({"a", "b", "c", "d", "e", "f", "g"}), 2, 7, {-1, -1}},
      {Names({"a", "b", "c", "d"}), 0, 4, {}},
  };
  for (const Case& c : cases) {
    const ResultLayout layout = ResultLayout::Of(c.names);
    SCOPED_TRACE(c.names.size());
    EXPECT_EQ(layout.properties(), c.properties);
    EXPECT_EQ(layout.layoutColumns(), c.layoutColumns);
    for (int p = 0; p < c.properties; ++p) EXPECT_EQ(layout.Pairs(p), c.pairs[p]) << p;
  }
}

TEST(ResultTableTest, ReadsAResultAsThePointLoaderWould) {
  ResultTable table;
  ASSERT_TRUE(table.Parse("\xEF\xBB\xBF" "Dis\tDensity\tV\tREL_Dis\tREL_V\t\r\n"
                          "     0\t0\t0.00000000\t0.00000000\t0.00000000\t\r\n"
                          "\n"
                          "    10\t7\t2.5abc\tNA\n"));
  EXPECT_EQ(table.columns(), 5);
  EXPECT_EQ(table.rows(), 3);  // the blank line is a row of missing cells
  EXPECT_EQ(table.Name(0), "Dis");
  EXPECT_EQ(table.Name(4), "REL_V");
  EXPECT_EQ(table.Name(5), "");
  EXPECT_EQ(table.Value(1, 0), 0.0);
  EXPECT_EQ(table.Value(2, 0), 10.0);
  EXPECT_EQ(table.Value(2, 2), 2.5);
  EXPECT_EQ(table.Value(2, 3), 0.0);  // NA
  EXPECT_EQ(table.Value(2, 4), 0.0);  // short line
  EXPECT_EQ(table.Value(3, 0), -1.0);
  EXPECT_EQ(table.Value(0, -1), -1.0);
  EXPECT_EQ(table.Max(0), 10.0);
  EXPECT_EQ(table.Min(0), 0.0);
  EXPECT_EQ(table.Max(3), 0.0);  // no number but the first row's 0
  EXPECT_EQ(table.Max(9), -1.0);
}

// Results of many properties have more columns than a point file may; they
// read back whole.
TEST(ResultTableTest, NoLimitOnTheColumns) {
  std::string header = "Dis\tDensity\t", row = "0\t0\t";
  std::string rel = "REL_Dis\t", relRow = "0\t";
  for (int p = 0; p < 20; ++p) {
    const std::string number = std::to_string(p);
    header.append("P").append(number).append("\t");
    rel.append("REL_P").append(number).append("\t");
    row.append(number).append("\t");
    relRow += "0.5\t";
  }
  ResultTable table;
  ASSERT_TRUE(table.Parse(header + rel + "\n" + row + relRow + "\n"));
  EXPECT_EQ(table.columns(), 43);
  EXPECT_EQ(table.layout().properties(), 20);
  EXPECT_EQ(table.Value(0, table.layout().Semivariance(19)), 19.0);
  EXPECT_EQ(table.Value(0, table.layout().Relative(19)), 0.5);
}

TEST(ResultTableTest, Refusals) {
  ResultTable table;
  EXPECT_FALSE(table.Parse(""));
  EXPECT_FALSE(table.Parse("Dis\tDensity\n0\t0\n"));
  EXPECT_FALSE(table.Parse("Dis\tDensity\tV\n0\t0\t1e999\n"));
  EXPECT_EQ(table.columns(), 0);
  EXPECT_FALSE(table.Load("/nonexistent/folder/r.svg"));
  // Without a header the columns are named as in a point file.
  ASSERT_TRUE(table.Parse("1 2 3\n4 5 6\n"));
  EXPECT_EQ(table.rows(), 2);
  EXPECT_EQ(table.Name(2), "FIELD2");
}

}  // namespace
