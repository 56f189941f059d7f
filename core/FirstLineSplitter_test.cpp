/*
 * Feeds lines to FirstLineSplitter in pieces of chosen sizes and checks that the result does not
 * depend on where the cuts fall. SplitInPieces plays the part of a file reader and gathers the
 * splitter's answers in a Split, which the first two tests compare; the last one feeds large
 * pieces directly to probe the length limit.
 */
#include "core/FirstLineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Split {
  int64_t fields;
  bool header;
  std::vector<std::string> names;
  std::size_t used;  // bytes up to the end of the line
  int64_t bytes;     // the line's length, its line end excluded
};

Split SplitInPieces(const std::string& text, std::size_t piece) {
  FirstLineSplitter splitter;
  std::size_t used = 0;
  while (used < text.size() && !splitter.done()) {
    // The last piece may be shorter than the others.
    const std::size_t n = std::min(piece, text.size() - used);
    const std::size_t took = splitter.Feed(std::string_view(text).substr(used, n));
    used += took;
    // Feed leaves bytes over only when the LF lay inside this piece; the rest belongs to the next
    // line.
    if (took < n) break;
  }
  // A text without LF never makes done() true, so its last field is closed here.
  if (!splitter.done()) splitter.Finish();
  return {splitter.fields(), splitter.header(), splitter.names(), used, splitter.bytes()};
}

TEST(FirstLineSplitterTest, CountsFieldsAndTakesHeaderNames) {
  using Names = std::vector<std::string>;
  struct Case {
    std::string text;
    int fields;
    bool header;
    Names names;
  } cases[] = {
      {"X Y Zn\n1 2 3\n", 3, true, {"X", "Y", "Zn"}},
      {",, Dis\t\tlat,,lon\r\n", 3, true, {"Dis", "lat", "lon"}},
      {"inf 1e999 x\n", 3, true, {"inf", "1e999", "x"}},
      {". a b\n", 3, true, {".", "a", "b"}},
      {"-x a b", 3, true, {"-x", "a", "b"}},
      {"0 1 2\n", 3, false, {}},
      {"-0,0.0,x\n", 3, false, {}},
      {"2.5abc 1 2\n", 3, false, {}},
      {"0x10 1 2\n", 3, false, {}},
      {".5 a b\n", 3, false, {}},
      {"\v7 a b\n", 3, false, {}},
      {"a\rb\rc", 3, true, {"a", "b", "c"}},  // CR splits the first line
      {"12.5 7.1\n3 4 5\n", 2, false, {}},
      {"  \t,\n1 2 3\n", 0, false, {}},
  };
  for (const Case& c : cases) {
    // Piece sizes from one byte to the whole text put a cut at every position at least once.
    for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
      SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" in pieces of " << piece);
      const Split split = SplitInPieces(c.text, piece);
      EXPECT_EQ(split.fields, c.fields);
      EXPECT_EQ(split.header, c.header);
      EXPECT_EQ(split.names, c.names);
      const std::size_t lf = c.text.find('\n');
      EXPECT_EQ(split.used, lf == std::string::npos ? c.text.size() : lf + 1);
      // For ",, Dis\t\tlat,,lon\r\n" the LF is at index 17, so 18 bytes are used and the length is
      // 17, CR included.
      EXPECT_EQ(split.bytes, static_cast<int64_t>(lf == std::string::npos ? c.text.size() : lf));
    }
  }
}

TEST(FirstLineSplitterTest, CountsEveryFieldButKeepsTwentyNineNames) {
  std::string line;
  for (int i = 0; i < 29; ++i) line.append("c").append(std::to_string(i)).append(" ");
  const Split full = SplitInPieces(line + "\n", 5);
  EXPECT_EQ(full.fields, 29);
  EXPECT_EQ(full.names.size(), 29u);
  EXPECT_EQ(full.names.back(), "c28");
  // Adds three fields to the 29: c29, the long one and c31, 32 in all.
  const std::string wide = line + "c29 " + std::string(100000, 'x') + " c31\n";
  const Split thirtyTwo = SplitInPieces(wide, 64);
  EXPECT_EQ(thirtyTwo.fields, 32);
  EXPECT_EQ(thirtyTwo.names.size(), 29u);  // the long field is never stored
  EXPECT_EQ(thirtyTwo.used, wide.size());
}

// The limit itself is still allowed; one byte more is too long, whether that byte is text or a
// separator, and whether or not the line has ended.
TEST(FirstLineSplitterTest, TellsALineLongerThanTheBound) {
  const int64_t bound = FirstLineSplitter::kMaxBytes;
  const struct {
    std::string text;
    bool tooLong;
  } cases[] = {
      {std::string(bound, 'x') + "\n", false},
      {std::string(bound - 1, ' ') + "x\n1 2 3\n", false},
      {std::string(bound + 1, 'x'), true},
      {std::string(bound, ',') + ",\n", true},
  };
  for (const auto& c : cases) {
    FirstLineSplitter splitter;
    for (std::size_t at = 0; at < c.text.size() && !splitter.done(); at += 1 << 20) {
      splitter.Feed(std::string_view(c.text).substr(at, 1 << 20));
    }
    EXPECT_EQ(splitter.tooLong(), c.tooLong) << c.text.size();
  }
}

}  // namespace
