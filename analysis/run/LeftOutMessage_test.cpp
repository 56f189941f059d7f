/*
 * Compares the whole message with literals for a table of cases, each giving the counts and the
 * first cell directly, so no point file is read. Between them the cases cover singular and plural,
 * lists of one to three items, and the ways the first cell can be described.
 */
#include "analysis/run/LeftOutMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MissingCell Cell(int64_t line, bool hasField, std::string field = "", bool cut = false) {
  MissingCell cell;
  cell.row = 0;  // any row: only the line is shown
  cell.line = line;
  cell.hasField = hasField;
  cell.field = std::move(field);
  cell.cut = cut;
  return cell;
}

TEST(LeftOutMessageTest, SaysWhatWasLeftOutAndWhereTheFirstCellIs) {
  const char kLead[] = "Cells that hold no number were left out: ";
  const struct {
    int32_t points;
    std::vector<int32_t> values;  // of Zn, Pb, pH
    MissingCell first;
    const char* column;
    std::string expected;
  } cases[] = {
      {1,
       {0, 0, 0},
       Cell(7, true, "NA"),
       "Lat",
       "1 point with a missing coordinate. The first is on line 7, column Lat: \"NA\"."},
      {0,
       {1, 0, 0},
       Cell(3, false),
       "Zn",
       "1 value of Zn. The first is on line 3, column Zn, where the line has no field."},
      {12,
       {2, 0, 30},
       Cell(2, true, ""),
       "pH",
       "12 points with a missing coordinate, 2 values of Zn and 30 values of pH. The first is on "
       "line 2, column pH: an empty field."},
      {0,
       {5, 1, 1},
       Cell(4000000000, true, std::string(40, 'x'), true),
       "Pb",
       "5 values of Zn, 1 value of Pb and 1 value of pH. The first is on line 4000000000, "
       "column Pb: \"" +
           std::string(40, 'x') + "...\"."},
      {0,
       {0, 1, 0},
       Cell(9, true, std::string("\v?\r\x7f\0", 5)),
       "Pb",
       "1 value of Pb. The first is on line 9, column Pb: \"\\x0B?\\x0D\\x7F\\x00\"."},
  };
  for (const auto& c : cases) {
    LeftOutCells leftOut;
    leftOut.points = c.points;
    leftOut.names = {"Zn", "Pb", "pH"};
    leftOut.values = c.values;
    leftOut.first = c.first;
    leftOut.firstColumn = c.column;
    EXPECT_EQ(LeftOutMessage(leftOut).str(), kLead + c.expected);
  }
  // A default LeftOutCells counts nothing, and the lead sentence must then be missing too.
  EXPECT_EQ(LeftOutMessage(LeftOutCells()).str(), "");
}

}  // namespace
