/*
 * Turns the state of a result path, or the error number of a failed step, into a sentence for the
 * user. ResultPathProblem looks at descriptors and the terminal first, then at the path, then at
 * the folder of the file its links lead to, and returns the first problem it meets. The checks
 * only query the file system, so a later step can still fail; WriteProblem and RenameProblem word
 * that case.
 */
#include "analysis/result/ResultPathProblem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/result/InPlaceOutput.h"
#include "analysis/result/ResultFileSystem.h"

namespace {

// Zero becomes EIO, because strerror(0) describes success and would hide that something failed.
std::string SystemText(int error) { return std::strerror(error != 0 ? error : EIO); }

std::string FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  // A bare name such as wells.svg has an empty parent path, and stat fails on an empty string, so
  // "." stands for the current folder.
  return folder.empty() ? "." : folder.string();
}

// The problem of the folder `file` goes in, or empty.
std::string FolderProblem(const std::filesystem::path& file) {
  const std::string folder = FolderOf(file);
  struct stat status;
  if (stat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "The folder " + folder + " does not exist.";
    return "The folder " + folder + " cannot be reached: " + SystemText(errno) + ".";
  }
  if (!S_ISDIR(status.st_mode)) return folder + " is a file, not a folder.";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "The folder " + folder + " is not writable.";
  if (OthersFileInStickyFolder(file)) {
    return file.string() +
           " belongs to another user, in a folder that lets only its owner replace it.";
  }
  return "";
}

}  // namespace

CString CannotWriteMessage(const std::string& reason) {
  CString message = "Can Not Generate Output File";
  return reason.empty() ? message : message + "\n" + reason;
}

std::string ResultPathProblem(const CString& resultPath) {
  const std::string& path = resultPath.str();
  const int descriptor = DescriptorOfPath(path.c_str());
  if (descriptor >= 0 && OpenDescriptorNamed(path.c_str()) < 0) {
    if (descriptor == 1) return "Standard output is closed.";
    if (descriptor == 2) return "Standard error is closed.";
    return "Descriptor " + std::to_string(descriptor) + " (" + path + ") is not open.";
  }
  if (NoTerminalBehind(path.c_str())) return "There is no terminal to write to.";
  struct stat status;
  // stat follows links, so a link to nothing also gives ENOENT, and the folder then checked is the
  // target's, not the link's.
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ELOOP) return path + " is a symbolic link that leads round in a loop.";
    if (errno == ENOENT || errno == ENOTDIR) return FolderProblem(ResultFileLeadsTo(resultPath));
    return path + ": " + SystemText(errno) + ".";
  }
  if (S_ISDIR(status.st_mode)) return path + " is a folder.";
  if (!S_ISREG(status.st_mode)) {
    if (access(path.c_str(), W_OK) != 0)
      return path + " cannot be written: " + SystemText(errno) + ".";
    return "";
  }
  if (access(path.c_str(), W_OK) != 0)
    return path + " cannot be written: " + SystemText(errno) + ".";
  // A regular file is replaced by a rename in its folder, so write permission on the file alone is
  // not enough.
  return FolderProblem(ResultFileLeadsTo(resultPath));
}

std::string WriteProblem(int error) {
  return "The result could not be written: " + SystemText(error) + ".";
}

std::string RenameProblem(int error) {
  return "The result could not be put in place: " + SystemText(error) + ".";
}

std::string WriteProblem(int error, const CString& path) {
  return path.str() + " could not be written: " + SystemText(error) + ".";
}

std::string RenameProblem(int error, const CString& path) {
  return path.str() + " could not be put in place: " + SystemText(error) + ".";
}

bool OthersFileInStickyFolder(const std::filesystem::path& file) {
  struct stat folder;
  struct stat existing;
  if (stat(FolderOf(file).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return false;
  // lstat looks at the entry itself, since that is what a rename replaces; with no entry there is
  // no owner to compare.
  if (lstat(file.c_str(), &existing) != 0) return false;
  const uid_t me = geteuid();
  return me != 0 && existing.st_uid != me && folder.st_uid != me;
}
