#include "analysis/result/ResultFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "analysis/result/InPlaceOutput.h"
#include "analysis/result/ResultPathProblem.h"

namespace {

constexpr int kTempNameAttempts = 100;
// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

std::string RandomHex(std::mt19937_64& random) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return text;
}

// Where a result path leads.
struct ResultTarget {
  // The name the symbolic links of the path's last part end at: the file
  // to replace, or to create where nothing is.
  std::filesystem::path file;
  // Something other than a regular file is there (a device, a FIFO, a file
  // reached through /proc that no name leads to any more): write in place.
  bool inPlace = false;
};

ResultTarget Resolve(const CString& resultPath) {
  ResultTarget target{resultPath.str()};
  // One of the process's own descriptors: written through it, never replaced.
  if (OpenDescriptorNamed(resultPath) >= 0) {
    target.inPlace = true;
    return target;
  }
  struct stat link;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    if (lstat(target.file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    std::error_code error;
    const std::filesystem::path to = std::filesystem::read_symlink(target.file, error);
    if (error) break;
    target.file = to.is_absolute() ? to : target.file.parent_path() / to;
  }
  struct stat named;
  if (stat(resultPath, &named) == 0) {
    struct stat file;
    const bool sameFile = lstat(target.file.c_str(), &file) == 0 && file.st_dev == named.st_dev &&
                          file.st_ino == named.st_ino;
    target.inPlace = !S_ISREG(named.st_mode) || !sameFile;
  }
  return target;
}

// Gives the new file `fd` the permission bits of the regular file at
// `replaced`, and its owner and group as far as the process may.
void TakeAttributes(int fd, const std::filesystem::path& replaced) {
  struct stat old;
  if (stat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  // Owner and group first: changing them may clear set-user-ID bits. A user
  // who may not give the file away may still give it to a group of theirs.
  if (fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  fchmod(fd, old.st_mode & 07777);
}

}  // namespace

bool ResultFileSystem::CanReplace(const CString& path) {
  // A descriptor named but not open (standard output closed) takes nothing.
  if (DescriptorOfPath(path) >= 0 && OpenDescriptorNamed(path) < 0) return false;
  if (NoTerminalBehind(path)) return false;
  const int descriptor = OpenDescriptorNamed(path);
  if (descriptor >= 0) {
    const int mode = fcntl(descriptor, F_GETFL);
    return mode != -1 && ((mode & O_ACCMODE) == O_WRONLY || (mode & O_ACCMODE) == O_RDWR);
  }
  struct stat status;
  if (stat(path, &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) return false;
  // Opening a FIFO would wait for a reader.
  if (!S_ISREG(status.st_mode)) return access(path, W_OK) == 0;
  // "r+" opens for writing without creating or truncating.
  std::FILE* file = std::fopen(path, "r+");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::FILE* ResultFileSystem::CreateTemp(const CString& resultPath, CString& tempPath) {
  const ResultTarget target = Resolve(resultPath);
  if (target.inPlace) {
    tempPath = CString();
    return OpenInPlace(resultPath, cancel_);
  }
  const std::filesystem::path folder = target.file.parent_path();
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / (".dalk-" + RandomHex(random) + ".tmp");
    errno = 0;
    // "x": fails instead of opening a file that already exists.
    std::FILE* file = std::fopen(candidate.c_str(), "wx");
    if (file != nullptr) {
      TakeAttributes(fileno(file), target.file);
      tempPath = CString(candidate.string());
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool ResultFileSystem::Close(std::FILE* file) {
  bool ok = std::fflush(file) == 0;
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

bool ResultFileSystem::Rename(const CString& from, const CString& to) {
  if (from.IsEmpty()) return true;
  return std::rename(from, Resolve(to).file.c_str()) == 0;
}

void ResultFileSystem::Remove(const CString& path) { std::remove(path); }

bool ResultFileSystem::SetAside(const CString& path, CString& asidePath) {
  asidePath = CString();
  const ResultTarget target = Resolve(path);
  if (target.inPlace) return true;
  struct stat status;
  if (lstat(target.file.c_str(), &status) != 0) return errno == ENOENT;
  if (!S_ISREG(status.st_mode)) return true;
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::filesystem::path candidate =
        target.file.parent_path() / (".dalk-" + RandomHex(random) + ".old");
    if (link(target.file.c_str(), candidate.c_str()) == 0) {
      asidePath = CString(candidate.string());
      return true;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links keeps a copy instead.
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK && errno != ENOSYS) return false;
    std::error_code error;
    if (!std::filesystem::copy_file(target.file, candidate, error)) {
      if (error == std::errc::file_exists) continue;
      errno = error.value();
      return false;
    }
    asidePath = CString(candidate.string());
    return true;
  }
  errno = EEXIST;
  return false;
}

bool ResultFileSystem::CanCreateBeside(const CString& resultPath) {
  const ResultTarget target = Resolve(resultPath);
  if (target.inPlace) return true;  // no file is created beside it
  std::filesystem::path folder = target.file.parent_path();
  if (folder.empty()) folder = ".";
  return access(folder.c_str(), W_OK | X_OK) == 0 && !OthersFileInStickyFolder(target.file);
}

std::filesystem::path ResultFileLeadsTo(const CString& resultPath) {
  return Resolve(resultPath).file;
}

ResultFileSystem& DefaultResultFileSystem() {
  static ResultFileSystem files;
  return files;
}
