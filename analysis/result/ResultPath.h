// Where the result of a run on a point file is written.
#pragma once

#include "platform/base/CString.h"

// The result path of a point file: in its file name (after the last '/'),
// every ".txt" (exact case, left to right) replaced by ".svg"; a file name
// without ".txt" gets ".svg" appended (wells.TXT gives wells.TXT.svg). The
// folders stay as they are (old.txt.files/pts.txt gives
// old.txt.files/pts.svg). Never equals the input.
CString MakeResultPath(const CString& inputPath);
