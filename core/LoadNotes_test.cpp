// Notes of a text load that succeeded: lines that hold ';', and lines where
// a decimal comma split a number (a comma between digits beside blank or tab
// separators). The load itself stays as the format defines.
#include "core/LoadNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataFile.h"
#include "core/LoadNotesMessage.h"
#include "core/testing/ScratchFile.h"

namespace {

TEST(LoadNotesTest, SemicolonsAndDecimalCommasAreNotedWithTheirFirstLine) {
  struct Case {
    const char* what;
    std::string text;
    int64_t semicolonLine;
    int64_t decimalCommaLine;
  };
  const Case cases[] = {
      // A spreadsheet's export without a header: six columns, as the format
      // reads it.
      {"semicolons and decimal commas", "444,1;548,3;153,3;41,0;6,52\n221,1;652,5;95,9;44,0;6,20\n",
       1, 0},
      {"decimal commas between blanks", "X Y Zn\n444,1 548,3 153,3\n", 0, 2},
      {"decimal commas between tabs", "X\tY\tZn\n1\t2\t3\n4\t5,5\t6\n", 0, 3},
      {"thousands separators", "X Y Pop\n1 2 3\n1 2 1,234\n", 0, 3},
      {"CR LF lines", "X Y\tZ\r\n1 2,5 3\r\n", 0, 2},
      {"a semicolon in a later line", "X Y Z\n1 2 3\n4 5 6;7\n", 3, 0},
      {"a semicolon in the header", "X Y Zn;ppm\n1 2 3\n", 1, 0},
      {"commas alone", "X,Y,Zn\n1,2,3\n4,5,6\n", 0, 0},
      {"commas and blanks after them", "X, Y, Zn\n1, 2, 3\n", 0, 0},
      {"blanks before the first field", "  1,2,3\n 4,5,6\n", 0, 0},
      {"blanks before the line end", "1,2,3 \n4,5,6\t\n", 0, 0},
      {"a comma after a name", "X Y Zn\n1 2 a,3\n", 0, 0},
      {"a plain file", "X Y Zn\n1.5 2 3\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file(c.text);
    CDataFile table;
    ASSERT_GE(table.Load(file.path().c_str()), 0);
    EXPECT_EQ(table.GetLoadNotes().semicolonLine, c.semicolonLine);
    EXPECT_EQ(table.GetLoadNotes().decimalCommaLine, c.decimalCommaLine);
    EXPECT_EQ(table.GetLoadNotes().Any(), c.semicolonLine > 0 || c.decimalCommaLine > 0);
  }
}

TEST(LoadNotesTest, TheLoadStaysAsTheFormatReadsIt) {
  ScratchFile file("444,1;548,3;153,3;41,0;6,52\n221,1;652,5;95,9;44,0;6,20\n");
  CDataFile table;
  ASSERT_EQ(table.Load(file.path().c_str()), 2);
  EXPECT_EQ(table.GetCols(), 6);
  EXPECT_EQ(table.GetName(0), "FIELD0");
  EXPECT_EQ(table.GetValue(0, 0), 444);
  EXPECT_EQ(table.GetValue(0, 1), 1);
  EXPECT_EQ(LoadNoteTexts(table.GetLoadNotes()),
            std::vector<CString>{
                "Line 1 holds ';', which does not separate fields (blanks, tabs and commas do): a "
                "file saved with ';' between its fields is not read as meant. Save it with tabs "
                "or commas between the fields and points as decimal marks."});

  // A failed load forgets the notes of the one before.
  ScratchFile empty("");
  EXPECT_EQ(table.Load(empty.path().c_str()), -1);
  EXPECT_FALSE(table.GetLoadNotes().Any());
}

TEST(LoadNotesTest, DecimalCommaNoteNamesItsLine) {
  LoadNotes notes;
  notes.decimalCommaLine = 2;
  EXPECT_EQ(LoadNoteTexts(notes),
            std::vector<CString>{
                "Line 2 has a comma between two digits: commas separate fields, so a decimal "
                "comma splits its number in two. If the file uses decimal commas, save it with "
                "points as decimal marks."});
  EXPECT_TRUE(LoadNoteTexts(LoadNotes()).empty());
}

}  // namespace
