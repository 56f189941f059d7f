/*
 * Next serves both passes, and Rewind between them switches its source: a regular file gets a
 * fresh reader on the same descriptor, other input is replayed from the pieces_ that the first
 * pass filled. That pass must therefore run until Next returns empty before Rewind is called. A
 * failure in error_ stays, so later calls of Next return empty too.
 */
#include "core/PointInput.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "platform/base/SystemMemory.h"

PointInput::PointInput(std::size_t keepLimit) : keepLimit_(keepLimit) {}

PointInput::~PointInput() = default;

std::size_t PointInput::DefaultKeepLimit() {
  constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
  const double half = PhysicalMemoryBytes() / 2;
  // The negated test also catches NaN; a double beyond the range of size_t must not reach the
  // cast, which would be undefined.
  if (!(half > 0) || half >= static_cast<double>(kUnlimited)) return kUnlimited;
  return static_cast<std::size_t>(half);
}

bool PointInput::Open(const char* path, LoadError& error) {
  path_ = path;
  errno = 0;
  file_.reset(std::fopen(path, "rb"));
  if (!file_) {
    error = LoadError::FromSystem(LoadErrorCode::kCannotOpen, errno);
    return false;
  }
  if (const std::optional<FileState> opened = RegularFileState(fileno(file_.get()))) {
    regular_ = true;
    opened_ = *opened;
  }
  reader_.emplace(file_.get());
  return true;
}

std::string_view PointInput::Next() {
  if (failed()) return {};
  if (secondPass_ && !regular_) {
    // The piece handed out last is freed only now, as its view had to stay valid; the swap
    // releases its memory, which clear() need not do.
    if (nextPiece_ > 0) std::string().swap(pieces_[nextPiece_ - 1]);
    if (nextPiece_ >= pieces_.size()) return {};
    return pieces_[nextPiece_++];
  }
  const std::string_view piece = reader_->Next();
  if (reader_->failed()) {
    if (reader_->utf32()) {
      error_.code = LoadErrorCode::kUtf32;
    } else if (reader_->utf16()) {
      error_.code = LoadErrorCode::kUtf16;
    } else {
      error_ = LoadError::FromSystem(LoadErrorCode::kCannotRead, reader_->error());
    }
    return {};
  }
  if (!regular_ && !piece.empty()) {
    // kept_ never exceeds keepLimit_, so the subtraction cannot wrap: with a limit of 10 and 8
    // kept, a piece of 3 is refused.
    if (piece.size() > keepLimit_ - kept_) {
      error_.code = LoadErrorCode::kInputTooLarge;
      return {};
    }
    pieces_.emplace_back(piece);
    kept_ += piece.size();
  }
  return piece;
}

bool PointInput::Rewind(LoadError& error) {
  secondPass_ = true;
  if (!regular_) {
    nextPiece_ = 0;
    return true;
  }
  errno = 0;
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    error = LoadError::FromSystem(LoadErrorCode::kCannotRead, errno);
    return false;
  }
  reader_.emplace(file_.get());
  return true;
}

std::optional<PointInput::FileState> PointInput::RegularFileState(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileState{
      static_cast<uint64_t>(status.st_dev),         static_cast<uint64_t>(status.st_ino),
      static_cast<int64_t>(status.st_size),         static_cast<int64_t>(status.st_mtim.tv_sec),
      static_cast<int64_t>(status.st_mtim.tv_nsec), static_cast<int64_t>(status.st_ctim.tv_sec),
      static_cast<int64_t>(status.st_ctim.tv_nsec)};
}

bool PointInput::Changed() const {
  if (!regular_) return false;
  const std::optional<FileState> now = RegularFileState(fileno(file_.get()));
  if (!now || !(*now == opened_)) return true;
  struct stat named;
  // The descriptor stays on the old inode when another file takes over the path, so the path is
  // looked up too.
  return stat(path_.c_str(), &named) != 0 || static_cast<uint64_t>(named.st_dev) != now->device ||
         static_cast<uint64_t>(named.st_ino) != now->inode;
}
