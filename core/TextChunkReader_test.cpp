/*
 * Runs TextChunkReader on real files and compares the joined pieces with the text expected.
 * ReadAll collects pieces until an empty one and then passes on failed(), because an empty piece
 * alone does not tell the end of a file from an error. The tests cover line ends and marks split
 * between pieces, refused encodings and a failing read.
 */
#include "core/TextChunkReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/testing/ScratchFile.h"

namespace {

// Everything the reader delivers for `path`, with chunks of `chunk` bytes.
std::string ReadAll(const std::string& path, std::size_t chunk, bool* failed) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  // `*failed` stays as the caller set it here, so callers start it at the opposite of what they
  // expect.
  if (file == nullptr) return {};
  TextChunkReader reader(file, chunk);
  std::string text;
  for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
    EXPECT_LE(piece.size(), std::max<std::size_t>(chunk, 4));
    text.append(piece);
  }
  *failed = reader.failed();
  std::fclose(file);
  return text;
}

TEST(TextChunkReaderTest, FoldsCrLfAndDropsByteOrderMarkAtEveryChunkSize) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a b c\r\n1 2 3\r\n", "a b c\n1 2 3\n"},
      {"\r\n\r\n\r\n", "\n\n\n"},
      {"x\r\r\ny\r", "x\r\ny\r"},  // a lone CR stays, also at the end
      {"\r", "\r"},
      // A first line that ends in a lone CR: every CR ends a line.
      {"a b c\r1 2 3\r", "a b c\n1 2 3\n"},
      {"\xEF\xBB\xBF"
       "a\rb\r\nc\r\rd",
       "a\nb\nc\n\nd"},
      {"\xEF\xBB\xBFX Y Z\r\n", "X Y Z\n"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBBX", "\xEF\xBBX"},          // not a whole mark
      {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},  // not at the start
      {std::string("1\0 2\r\n", 6), std::string("1\0 2\n", 5)},
      {"", ""},
  };
  for (const Case& c : cases) {
    ScratchFile file(c.bytes);
    // Sizes 1 to 4 all read 4 bytes at a time. With 6, the first case's first read ends in its CR,
    // which is held back and then folded with the LF of the next read.
    for (std::size_t chunk = 1; chunk <= 12; ++chunk) {
      bool failed = true;
      EXPECT_EQ(ReadAll(file.path(), chunk, &failed), c.text) << "chunk " << chunk;
      EXPECT_FALSE(failed);
    }
  }
}

TEST(TextChunkReaderTest, Utf16AndUtf32AreToldAndNotRead) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    bool utf32;
  } cases[] = {
      {"\xFF\xFE"s, false},    {"\xFE\xFFX"s, false},   {"X\0Y\0"s, false},
      {"\0X\0Y\0 "s, false},   {"\xFF\xFE\0\0"s, true},  // UTF-32's mark begins with UTF-16's
      {"\0\0\xFE\xFF"s, true}, {"X\0\0\0"s, true},      {"\0\0\0X"s, true},
  };
  for (const auto& c : cases) {
    ScratchFile file(c.bytes);
    std::FILE* stream = std::fopen(file.path().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    TextChunkReader reader(stream);
    EXPECT_EQ(reader.Next(), "");
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.utf16(), !c.utf32) << testing::PrintToString(c.bytes);
    EXPECT_EQ(reader.utf32(), c.utf32) << testing::PrintToString(c.bytes);
    std::fclose(stream);
  }
  // One NUL is not enough for a refusal: the fourth byte here is a blank, where little-endian
  // UTF-16 would need a second NUL.
  ScratchFile nul("X\0Y Z\n"s);
  bool failed = true;
  EXPECT_EQ(ReadAll(nul.path(), 64, &failed), "X\0Y Z\n"s);
  EXPECT_FALSE(failed);
}

TEST(TextChunkReaderTest, DirectoryFailsToRead) {
  bool failed = false;
  // On Linux fopen opens a directory for reading, and the error comes only with the first fread.
  EXPECT_EQ(ReadAll(testing::TempDir(), 64, &failed), "");
  EXPECT_TRUE(failed);
}

}  // namespace
