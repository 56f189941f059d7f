#include "core/PointInput.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "platform/base/SystemMemory.h"

PointInput::PointInput(std::size_t keepLimit) : m_nKeepLimit(keepLimit) {}

PointInput::~PointInput() = default;

std::size_t PointInput::DefaultKeepLimit() {
  constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
  const double half = PhysicalMemoryBytes() / 2;
  if (!(half > 0) || half >= static_cast<double>(kUnlimited)) return kUnlimited;
  return static_cast<std::size_t>(half);
}

bool PointInput::Open(const char* path, LoadError& error) {
  m_path = path;
  errno = 0;
  m_file.reset(std::fopen(path, "rb"));
  if (!m_file) {
    error = LoadError::FromSystem(LoadErrorCode::kCannotOpen, errno);
    return false;
  }
  if (const std::optional<FileState> opened = RegularFileState(fileno(m_file.get()))) {
    m_bRegular = true;
    m_opened = *opened;
  }
  m_reader.emplace(m_file.get());
  return true;
}

std::string_view PointInput::Next() {
  if (failed()) return {};
  if (m_bSecondPass && !m_bRegular) {
    if (m_nNextPiece > 0) std::string().swap(m_pieces[m_nNextPiece - 1]);
    if (m_nNextPiece >= m_pieces.size()) return {};
    return m_pieces[m_nNextPiece++];
  }
  const std::string_view piece = m_reader->Next();
  if (m_reader->failed()) {
    m_error = LoadError::FromSystem(LoadErrorCode::kCannotRead, m_reader->error());
    return {};
  }
  if (!m_bRegular && !piece.empty()) {
    if (piece.size() > m_nKeepLimit - m_nKept) {
      m_error.code = LoadErrorCode::kInputTooLarge;
      return {};
    }
    m_pieces.emplace_back(piece);
    m_nKept += piece.size();
  }
  return piece;
}

bool PointInput::Rewind(LoadError& error) {
  m_bSecondPass = true;
  if (!m_bRegular) {
    m_nNextPiece = 0;
    return true;
  }
  errno = 0;
  if (std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
    error = LoadError::FromSystem(LoadErrorCode::kCannotRead, errno);
    return false;
  }
  m_reader.emplace(m_file.get());
  return true;
}

std::optional<PointInput::FileState> PointInput::RegularFileState(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileState{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                   static_cast<int64_t>(status.st_size),
                   static_cast<int64_t>(status.st_mtim.tv_sec),
                   static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

bool PointInput::Changed() const {
  if (!m_bRegular) return false;
  const std::optional<FileState> now = RegularFileState(fileno(m_file.get()));
  if (!now || !(*now == m_opened)) return true;
  struct stat named;
  return stat(m_path.c_str(), &named) != 0 || static_cast<uint64_t>(named.st_dev) != now->device ||
         static_cast<uint64_t>(named.st_ino) != now->inode;
}
