/*
 * Runs MakeResultPath over a table of inputs and compares each result with the expected path and
 * with the input.
 */
#include "analysis/result/ResultPath.h"

#include <gtest/gtest.h>

namespace {

// Only '/' ends a folder name, so the paths with backslashes are file names from start to end.
TEST(ResultPathTest, ReplacesEveryTxtOfTheFileNameOrAppendsSvg) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"C:\\data\\wells.txt", "C:\\data\\wells.svg"},
      // The folders stay as they are.
      {"/home/ann/old.txt.files/pts.txt", "/home/ann/old.txt.files/pts.svg"},
      {"/a.txt/b.txt/wells.csv", "/a.txt/b.txt/wells.csv.svg"},
      {"old.txt/pts", "old.txt/pts.svg"},
      {"/a.txt/", "/a.txt/.svg"},
      {"C:\\data\\wells.txt.txt", "C:\\data\\wells.svg.svg"},
      {"/home/ann/soil.txt", "/home/ann/soil.svg"},
      {"notes.txtx", "notes.svgx"},
      // Without ".txt" in exact case the input itself would be overwritten.
      {"C:\\data\\wells.TXT", "C:\\data\\wells.TXT.svg"},
      {"/home/ann/soil.csv", "/home/ann/soil.csv.svg"},
      {"/home/ann/soil", "/home/ann/soil.svg"},
      {"wells.svg", "wells.svg.svg"},
      {"", ".svg"},
  };
  for (const Case& c : cases) {
    const CString result = MakeResultPath(c.input);
    EXPECT_EQ(CString(c.expected), result) << c.input;
    // Checked apart from the expected path, so that a table row listing its own input as the
    // result would fail too.
    EXPECT_NE(CString(c.input), result) << c.input;
  }
}

}  // namespace
