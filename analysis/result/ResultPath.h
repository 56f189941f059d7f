// Where the result of a run on a point file is written.
#pragma once

#include "platform/base/CString.h"

// The result path of a point file: in its file name (after the last '/'),
// every ".txt" (exact case, left to right) replaced by ".svg"; a file name
// without ".txt" gets ".svg" appended (wells.TXT gives wells.TXT.svg). The
// folders stay as they are (old.txt.files/pts.txt gives
// old.txt.files/pts.svg). Never equals the input.
CString MakeResultPath(const CString& inputPath);

// A file written beside the result at `resultPath`: the path with its final
// ".svg" replaced by `ending` (wells.svg and "-map.tsv" give wells-map.tsv),
// or with `ending` appended to a path without that ending.
CString BesideResultPath(const CString& resultPath, const char* ending);
