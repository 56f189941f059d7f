/*
 * Checks what MapLayerColumns makes of a layer's field list: the order of the columns, how their
 * names are cleaned and kept apart, and where fields without a column are listed. The tests build
 * LayerField values in memory and compare the returned LayerColumns, so no GIS file is opened.
 */
#include "core/LayerColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(LayerColumnsTest, NumericFieldsFollowTheCoordinatesInLayerOrder) {
  const LayerColumns columns = MapLayerColumns({{"Zn", FieldKind::kReal},
                                                {"Name", FieldKind::kText},
                                                {"Count", FieldKind::kInteger},
                                                {"Taken", FieldKind::kDateTime},
                                                {"Id", FieldKind::kInteger64},
                                                {"Depths", FieldKind::kList}},
                                               false);
  EXPECT_EQ(columns.names, (Names{"X", "Y", "Zn", "Count", "Id"}));
  // These are positions in the layer's own field list, gaps included: Zn is 0, Count 2 and Id 4.
  // The coordinates have no entry, so entry i belongs to column i + 2.
  EXPECT_EQ(columns.fields, (std::vector<int>{0, 2, 4}));
  ASSERT_EQ(columns.leftOut.size(), 3u);
  EXPECT_EQ(columns.leftOut[1].name, "Taken");
  EXPECT_EQ(columns.leftOut[1].kind, "date and time");
  EXPECT_EQ(columns.leftOut[2].kind, "list");
  EXPECT_TRUE(columns.renamed.empty());
  EXPECT_TRUE(columns.beyondColumns.empty());
  EXPECT_EQ(MapLayerColumns({}, true).names, (Names{"LON", "LAT"}));
}

TEST(LayerColumnsTest, NamesAreMadeFitForResultFilesAndUnique) {
  struct Case {
    Names fields;
    bool geographic;
    Names columns;
  };
  // In the second case the coordinates hold X and Y, so the fields X and Y become X_2 and Y_2, the
  // next X becomes X_3, and the field really called X_2 becomes X_2_2. An empty name becomes FIELD
  // with the column's 0-based index.
  const Case cases[] = {
      {{"Lead ppm", "a,b", "tab\there", "line\nend"},
       false,
       {"X", "Y", "Lead_ppm", "a_b", "tab_here", "line_end"}},
      {{"X", "Y", "X", "X_2"}, false, {"X", "Y", "X_2", "Y_2", "X_3", "X_2_2"}},
      {{"LON", "X"}, true, {"LON", "LAT", "LON_2", "X"}},
      {{"", ""}, false, {"X", "Y", "FIELD2", "FIELD3"}},
      {{"zn", "Zn"}, false, {"X", "Y", "zn", "Zn"}},  // names differ in case
  };
  for (const Case& c : cases) {
    std::vector<LayerField> fields;
    for (const std::string& name : c.fields) fields.push_back({name, FieldKind::kReal});
    const LayerColumns columns = MapLayerColumns(fields, c.geographic);
    EXPECT_EQ(columns.names, c.columns) << testing::PrintToString(c.fields);
    for (const RenamedField& renamed : columns.renamed) EXPECT_NE(renamed.field, renamed.column);
  }
}

TEST(LayerColumnsTest, NumericFieldsBeyondTheLastColumnAreListed) {
  std::vector<LayerField> fields;
  // The 30 rounds give 30 integer N fields and 15 real F fields, 45 numeric ones in all, for the
  // 27 columns that the two coordinates leave.
  for (int i = 0; i < 30; ++i) {
    // Appended rather than added: "F" + std::to_string(i) trips a false
    // -Wrestrict in GCC 12.
    std::string f = "F";
    std::string n = "N";
    f += std::to_string(i);
    n += std::to_string(i);
    fields.push_back({f, i % 2 == 0 ? FieldKind::kReal : FieldKind::kText});
    fields.push_back({n, FieldKind::kInteger});
  }
  const LayerColumns columns = MapLayerColumns(fields, false);
  ASSERT_EQ(columns.names.size(), 29u);
  // Three numeric fields in every two rounds: the 27th is N17.
  EXPECT_EQ(columns.names[28], "N17");
  EXPECT_EQ(columns.beyondColumns.front(), "F18");
  EXPECT_EQ(columns.beyondColumns.size(), 45u - 27u);
  EXPECT_EQ(columns.leftOut.size(), 15u);  // text fields beyond the columns are left out too
}

}  // namespace
