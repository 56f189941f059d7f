// The texts that tell the user why a point file was refused: the main window
// and dalk-batch show the same two lines.
#pragma once

#include "core/LoadError.h"
#include "platform/base/CString.h"

// The reason alone, one sentence, e.g. "The file is empty.".
CString LoadErrorReason(const LoadError& error);

// "File Not Exist or Format Error!", a line break and the reason.
CString LoadFailureMessage(const LoadError& error);
