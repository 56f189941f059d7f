#include "analysis/result/ResultPath.h"

CString MakeResultPath(const CString& inputPath) {
  CString result = inputPath;
  // Without ".txt" the replacement would leave the input path itself, and a
  // run would overwrite the point file.
  if (result.Replace(".txt", ".svg") == 0) result += ".svg";
  return result;
}
