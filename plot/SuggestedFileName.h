// The name a window's save dialog suggests for a file of one property:
// FILE-PROPERTY-ENDING beside the file the window's points come from
// (PROPERTY-ENDING without one), characters no file name may hold, on any
// desktop, replaced by '_'. Standard library only.
#pragma once

#include "platform/base/CString.h"

// `file`: a full path, or empty; `ending` such as "directions.png".
CString SuggestedFileName(const CString& file, const CString& property, const char* ending);
