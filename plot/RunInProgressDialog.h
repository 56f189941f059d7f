// A window's run request made on a progress dialog's thread, with the
// dialog's cancel and progress, as the directions and kriging windows run
// theirs.
#pragma once

#include "analysis/run/RunAnalysis.h"

class CWnd;

enum class WindowRunOutcome { kWritten, kCancelled, kRefused };

// Runs `request`, its control's cancel and progress taken by the dialog of
// `caption`, and fills `report`. A cancelled or refused run is told in a
// message box of `owner` ("The run was cancelled.", or the report's text).
WindowRunOutcome RunInProgressDialog(CWnd& owner, const char* caption, RunRequest& request,
                                     RunReport& report);
