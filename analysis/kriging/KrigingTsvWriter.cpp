#include "analysis/kriging/KrigingTsvWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A stream can take the bytes and still fail to pass them on (an unbuffered
// stream of the C library's own), so its error flag counts too.
bool Put(std::FILE* out, const std::string& text, std::string& error) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (written && !std::ferror(out)) return true;
  error = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace

void AppendKrigingNumber(std::string& text, double value) {
  if (std::isnan(value)) {
    text += "NA";
    return;
  }
  // to_chars with a precision is printf's %.*g, without its locale.
  char number[32];
  const std::to_chars_result end =
      std::to_chars(number, number + sizeof number, value, std::chars_format::general, 10);
  text.append(number, end.ptr);
}

bool KrigingTsvWriter::Begin(const KrigingLayout& layout, std::string& error) {
  std::string header = "X\tY";
  for (const std::string& name : layout.names) header += "\t" + name + "\t" + name + "_var";
  header += '\n';
  return Put(out_, header, error);
}

void KrigingTsvWriter::Prepare(const KrigingRows& rows, std::string& buffer) const {
  buffer.clear();
  for (int64_t t = 0; t < rows.count; ++t) {
    AppendKrigingNumber(buffer, rows.x[t]);
    buffer += '\t';
    AppendKrigingNumber(buffer, rows.y[t]);
    for (size_t p = 0; p < rows.prediction.size(); ++p) {
      buffer += '\t';
      AppendKrigingNumber(buffer, rows.prediction[p][t]);
      buffer += '\t';
      AppendKrigingNumber(buffer, rows.variance[p][t]);
    }
    buffer += '\n';
  }
}

bool KrigingTsvWriter::Write(const KrigingRows&, const std::string& buffer, std::string& error) {
  return Put(out_, buffer, error);
}

bool KrigingTsvWriter::Finish(std::string& error) {
  errno = 0;
  if (std::fflush(out_) == 0 && !std::ferror(out_)) return true;
  error = std::strerror(errno != 0 ? errno : EIO);
  return false;
}
