// Standard output of dalk-batch, keeping the reason of the first write that
// failed: a write that fails inside a long text leaves nothing for fflush to
// report.
#pragma once

#include <cerrno>
#include <cstdio>

class BatchOutput {
 public:
  explicit BatchOutput(std::FILE* file) : file_(file) {}
  void Put(const char* text) {
    if (std::fputs(text, file_) == EOF && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  void PutLine(const char* text) {
    Put(text);
    Put("\n");
  }
  std::FILE* file() const { return file_; }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};
