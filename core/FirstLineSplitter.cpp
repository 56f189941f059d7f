/*
 * Scans the first line piece by piece, keeping its state in members so that a field may be cut
 * anywhere between two pieces. Feed opens a field at its first character, adds each run to it and
 * closes it at a separator; the first field decides whether names are kept.
 */
#include "core/FirstLineSplitter.h"

#include <cstring>

namespace {

bool IsSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n';
}

}  // namespace

std::size_t FirstLineSplitter::Feed(std::string_view piece) {
  const char* const begin = piece.data();
  const char* const end = begin + piece.size();
  const char* p = begin;
  while (p < end && !done_) {
    if (*p == '\n') {
      EndField();
      done_ = true;
      ++p;
    } else if (IsSeparator(*p)) {
      EndField();
      ++p;
    } else {
      if (!inField_) StartField();
      const char* q = p;
      while (q < end && !IsSeparator(*q)) ++q;
      if (!semicolons_ && std::memchr(p, ';', static_cast<std::size_t>(q - p)) != nullptr) {
        semicolons_ = true;
      }
      AddToField(p, q);
      p = q;
    }
  }
  const std::size_t used = static_cast<std::size_t>(p - begin);
  // The LF is used but not counted: "X Y\n" uses 4 bytes and counts 3. A CR before it is counted.
  bytes_ += static_cast<int64_t>(used) - (done_ ? 1 : 0);
  return used;
}

void FirstLineSplitter::StartField() {
  inField_ = true;
  ++fields_;
  // The first field is kept until it is known not to begin with a number.
  if (fields_ == 1 || (header_ && fields_ <= kMaxFields)) names_.emplace_back();
}

void FirstLineSplitter::AddToField(const char* begin, const char* end) {
  if (fields_ == 1 && !decided_) {
    firstField_.Feed(begin, end);
    if (firstField_.hasNumber()) {
      decided_ = true;
      // Drops the text stored while the first field was still undecided.
      names_.clear();
      names_.shrink_to_fit();
      return;
    }
    if (firstField_.done()) {
      decided_ = true;
      header_ = true;
    }
  }
  if ((header_ || !decided_) && fields_ <= kMaxFields) names_.back().append(begin, end);
}

void FirstLineSplitter::EndField() {
  if (!inField_) return;
  inField_ = false;
  if (fields_ == 1 && !decided_) {
    decided_ = true;
    header_ = !firstField_.hasNumber();
    if (!header_) names_.clear();
  }
}
