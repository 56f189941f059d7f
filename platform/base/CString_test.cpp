/*
 * Pins down the string class's contracts: formatting, replacing, searching, cutting, comparing and
 * joining. The tests build their own strings and share no state, so they can run in any order.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CStringTest, FormatUsesPrintfFormatsOfAnyLength) {
  CString s;
  // `%.*g` takes its precision from the arguments: 6 digits turn 1604941.0 into 1.60494e+06, while
  // `%6.0f` pads 12 to six columns.
  s.Format("%6.0f|%d|%.*g|%s", 12.4, -3, 6, 1604941.0, "x");
  EXPECT_EQ(s, "    12|-3|1.60494e+06|x");
  s.Format("%s", std::string(1000, 'a').c_str());
  EXPECT_EQ(s.GetLength(), 1000);
}

TEST(CStringTest, ReplaceScansLeftToRightWithoutOverlap) {
  // The "aaa" row shows that inserted text is not scanned again: "aa" becomes "aaaa", the last "a"
  // follows, and the count stays 1.
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
    int count;
  } cases[] = {
      {"C:\\data\\wells.txt", ".txt", ".svg", "C:\\data\\wells.svg", 1},
      {"C:\\a.txt\\wells.txt", ".txt", ".svg", "C:\\a.svg\\wells.svg", 2},
      {"wells.TXT", ".txt", ".svg", "wells.TXT", 0},
      {"aaaa", "aa", "b", "bb", 2},
      {"aaa", "aa", "aaaa", "aaaaa", 1},
      {"", ".txt", ".svg", "", 0},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.expected) << c.text;
  }
}

TEST(CStringTest, FindAndReverseFind) {
  CString s("C:\\my.data\\points");
  EXPECT_EQ(s.Find('\\'), 2);
  // From 3 on, the backslash at 2 is passed over and the one at 10 is found.
  EXPECT_EQ(s.Find('\\', 3), 10);
  EXPECT_EQ(s.Find("data"), 6);
  EXPECT_EQ(s.Find("none"), -1);
  EXPECT_EQ(s.ReverseFind('\\'), 10);
  EXPECT_EQ(s.ReverseFind('.'), 5);
  EXPECT_EQ(s.ReverseFind('/'), -1);
  EXPECT_EQ(s.Find('x', 100), -1);
}

TEST(CStringTest, SubstringsClampToTheString) {
  CString s("points.txt");
  EXPECT_EQ(s.Left(6), "points");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "points.txt");
  EXPECT_EQ(s.Right(3), "txt");
  EXPECT_EQ(s.Right(0), "");
  EXPECT_EQ(s.Right(99), "points.txt");
  EXPECT_EQ(s.Mid(7), "txt");
  EXPECT_EQ(s.Mid(2, 3), "int");
  EXPECT_EQ(s.Mid(20), "");
}

TEST(CStringTest, ComparisonConcatenationAndConversion) {
  CString a("Output:");
  CString b = a + "/tmp/x.svg";
  EXPECT_STREQ(static_cast<const char*>(b), "Output:/tmp/x.svg");
  EXPECT_TRUE(CString("abc") < CString("abd"));
  EXPECT_TRUE(CString("") == "");
  EXPECT_TRUE(CString().IsEmpty());
  b += 'x';
  // 7 characters of "Output:", 10 of the path and the appended one make 18.
  EXPECT_EQ(b.GetLength(), 18);
  // Swapping the operands must negate the result; its size is left open.
  EXPECT_EQ(CString("a").Compare("b"), -1 * (CString("b").Compare("a")));
}
