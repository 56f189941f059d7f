#include "analysis/result/ResultPath.h"

CString MakeResultPath(const CString& inputPath) {
  const int nameStart = inputPath.ReverseFind('/') + 1;
  CString name = inputPath.Mid(nameStart);
  // Without ".txt" the replacement would leave the input path itself, and a
  // run would overwrite the point file.
  if (name.Replace(".txt", ".svg") == 0) name += ".svg";
  return inputPath.Left(nameStart) + name;
}
