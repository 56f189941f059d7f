// Why a result cannot be written, in a sentence for the second line of "Can
// Not Generate Output File": the folder is missing or not writable, the path
// is a folder or a link loop, a sticky folder keeps another user's file, or
// the system's reason for a write that failed.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/CString.h"

// The message of a result that cannot be written: "Can Not Generate Output
// File", then the reason on a line of its own when there is one.
CString CannotWriteMessage(const std::string& reason);

// What keeps the result path from being written, as the file system tells
// now; empty when it tells nothing against it. Changes nothing.
std::string ResultPathProblem(const CString& resultPath);

// The reason for a write, flush or close of the result that failed with the
// system's error number `error` (a full disk, a file-size limit).
std::string WriteProblem(int error);

// The reason for a finished result that could not be renamed into place.
std::string RenameProblem(int error);

// The same for one file of a run that writes several, naming it:
// "PATH could not be written: REASON." and "PATH could not be put in place:
// REASON."
std::string WriteProblem(int error, const CString& path);
std::string RenameProblem(int error, const CString& path);

// True when `file` exists in a sticky folder (such as /tmp) that lets only
// its owner, the folder's owner or root replace it, and this process is none
// of them: a rename over it would fail.
bool OthersFileInStickyFolder(const std::filesystem::path& file);
