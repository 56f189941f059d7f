// The sentences that tell the user what a run left out for holding no
// number, shown after "Output:" and the result path.
#pragma once

#include "analysis/input/LeftOutCells.h"
#include "platform/base/CString.h"

// One or two sentences, e.g. "Cells that hold no number were left out: 1
// point with a missing coordinate and 2 values of Zn. The first is on line
// 4, column Lat: "NA"." Empty when nothing was left out. Control characters
// of the field are shown as \xHH.
CString LeftOutMessage(const LeftOutCells& leftOut);
