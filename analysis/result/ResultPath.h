// Where the result of a run on a point file is written.
#pragma once

#include "platform/base/CString.h"

// The result path of a point file: every ".txt" (exact case, left to right,
// folder names included) replaced by ".svg"; a path without ".txt" gets
// ".svg" appended (wells.TXT gives wells.TXT.svg). Never equals the input.
CString MakeResultPath(const CString& inputPath);
