// FirstLineSplitter: splits the first line of a point file into fields at
// runs of space, tab, comma, CR and LF, and tells whether it is a header: it
// is exactly when its first field does not begin with a number. Fields are
// kept as names only for a header and only up to kMaxFields, so a line of
// many fields costs no memory; all of its fields are counted. The line's
// length is counted too, so that the caller can stop at kMaxBytes: one
// endless name would otherwise grow without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NumberScanner.h"

class FirstLineSplitter {
 public:
  // The fewest and the most fields a first line may have; names are kept
  // for no more.
  static constexpr int kMinFields = 3;
  static constexpr int kMaxFields = 29;
  // The longest first line a point file may have, its line end excluded:
  // far beyond 29 names or numbers of any sensible length.
  static constexpr int64_t kMaxBytes = int64_t{16} << 20;

  // Consumes the next piece of the file. Returns the number of bytes used:
  // up to and including the LF that ends the first line, or the whole piece
  // when the line goes on.
  std::size_t Feed(std::string_view piece);
  // Ends the line at the end of the file (a last line without LF).
  void Finish() { EndField(); }

  // True once the line end was seen.
  bool done() const { return done_; }
  // Fields counted so far.
  int64_t fields() const { return fields_; }
  // Bytes of the line so far, its line end excluded.
  int64_t bytes() const { return bytes_; }
  bool tooLong() const { return bytes_ > kMaxBytes; }
  bool header() const { return header_; }
  // True when the line so far holds a ';' (which separates nothing).
  bool semicolons() const { return semicolons_; }
  // The header's first kMaxFields fields in order; empty when the line is
  // not a header.
  const std::vector<std::string>& names() const { return names_; }

 private:
  void StartField();
  void AddToField(const char* begin, const char* end);
  void EndField();

  int64_t fields_ = 0;
  int64_t bytes_ = 0;
  bool inField_ = false;
  bool done_ = false;
  bool decided_ = false;  // whether the line is a header is known
  bool header_ = false;
  bool semicolons_ = false;
  NumberScanner firstField_;
  std::vector<std::string> names_;
};
