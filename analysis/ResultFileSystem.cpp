/*
 * Provides the file steps for replacing a result: check the target, write a temporary file beside
 * it, close it and rename it over the target. The temporary file shares the target's folder
 * because a rename cannot cross file systems.
 */
#include "analysis/ResultFileSystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

constexpr int kTempNameAttempts = 100;

std::string RandomHex(std::mt19937_64& random) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return text;
}

}  // namespace

bool ResultFileSystem::CanReplace(const CString& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path.str(), error);
  // Tested before the error code, which may be set for a missing path too. A missing folder also
  // counts as not found here.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (error || status.type() != std::filesystem::file_type::regular) return false;
  // "r+" opens for writing without creating or truncating.
  std::FILE* file = std::fopen(path, "r+");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::FILE* ResultFileSystem::CreateTemp(const CString& resultPath, CString& tempPath) {
  const std::filesystem::path folder = std::filesystem::path(resultPath.str()).parent_path();
  std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / (".dalk-" + RandomHex(random) + ".tmp");
    errno = 0;
    // "x": fails instead of opening a file that already exists.
    std::FILE* file = std::fopen(candidate.c_str(), "wx");
    if (file != nullptr) {
      tempPath = CString(candidate.string());
      return file;
    }
    // Only a name collision is worth another try; a missing folder or denied permission would fail
    // for every name.
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool ResultFileSystem::Close(std::FILE* file) {
  bool ok = std::fflush(file) == 0;
  ok = std::ferror(file) == 0 && ok;
  // The call stands left of ok so that it runs even after an earlier failure; otherwise the file
  // would stay open.
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

bool ResultFileSystem::Rename(const CString& from, const CString& to) {
  return std::rename(from, to) == 0;
}

void ResultFileSystem::Remove(const CString& path) { std::remove(path); }

bool ResultFileSystem::CanCreateBeside(const CString& resultPath) {
  std::filesystem::path folder = std::filesystem::path(resultPath.str()).parent_path();
  // A bare file name has no parent path, and access fails on an empty string.
  if (folder.empty()) folder = ".";
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

ResultFileSystem& DefaultResultFileSystem() {
  static ResultFileSystem files;
  return files;
}
