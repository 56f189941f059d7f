/*
 * Checks the scan and its message together: each case is loaded as a table, given its coordinate
 * type and searched with the one-argument FindNonDegrees, and the wording is compared in full when
 * a cell is found.
 */
#include "analysis/input/CoordinateRange.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/testing/TestTables.h"

namespace {

// The degrees' bounds themselves are degrees; the first cell beyond them in
// file order is named, with its line; missing cells and planar tables are
// left alone.
TEST(CoordinateRangeTest, FindsTheFirstCellOutsideItsDegrees) {
  const struct {
    const char* what;
    std::string content;
    int16_t type;
    std::string message;  // empty: no cell outside
  } cases[] = {
      {"the bounds", "Lon Lat V\n-180 -90 1\n360 90 2\n0 0 3\n", CDataFile::kLonLat, ""},
      {"missing cells", "Lon Lat V\nNA 1000 1\n5000 - 2\n1 1 3\n", CDataFile::kLonLat, ""},
      {"metres, planar", "X Y V\n500000 4000000 1\n", CDataFile::kPlanar, ""},
      {"a latitude just beyond", "Lon Lat V\n0 0 1\n\n10 90.0001 2\n", CDataFile::kLonLat,
       "Column Lat holds 90.0001 on line 4, which is not a latitude (\u221290 to 90). R"},
      {"the longitude of the line first", "Lon Lat V\n-200 -100 1\n", CDataFile::kLonLat,
       "Column Lon holds -200 on line 2, which is not a longitude (\u2212180 to 360). R"},
      {"a longitude past 360", "1 2 3\n361 0 5\n", CDataFile::kLonLat,
       "Column FIELD0 holds 361 on line 2, which is not a longitude (\u2212180 to 360). R"},
      {"metres in full", "X Y V\n512345.67 4.1e6 1\n", CDataFile::kLonLat,
       "Column X holds 512345.67 on line 2, which is not a longitude (\u2212180 to 360). R"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = LoadPlanarTable(dir, "points.txt", c.content, {2});
    // FindNonDegrees reads this type to decide whether to scan at all, so it is set before the
    // search.
    table->SetCoordType(c.type);
    const NonDegreesCell cell = FindNonDegrees(*table);
    EXPECT_EQ(cell.Any(), !c.message.empty());
    if (cell.Any()) {
      EXPECT_EQ(NonDegreesMessage(*table, cell, "R").str(), c.message);
    }
  }
}

}  // namespace
