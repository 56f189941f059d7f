#include "analysis/result/ResultPath.h"

#include <string>

CString MakeResultPath(const CString& inputPath) {
  const int nameStart = inputPath.ReverseFind('/') + 1;
  CString name = inputPath.Mid(nameStart);
  // Without ".txt" the replacement would leave the input path itself, and a
  // run would overwrite the point file.
  if (name.Replace(".txt", ".svg") == 0) name += ".svg";
  return inputPath.Left(nameStart) + name;
}

CString BesideResultPath(const CString& resultPath, const char* ending) {
  static const std::string kResultEnding = ".svg";
  std::string path = resultPath.str();
  if (path.size() >= kResultEnding.size() &&
      path.compare(path.size() - kResultEnding.size(), kResultEnding.size(), kResultEnding) == 0) {
    path.resize(path.size() - kResultEnding.size());
  }
  return CString(path + ending);
}
