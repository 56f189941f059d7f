// The part of the screen that windows may take (the desktop's panels left
// out), as SystemParametersInfo(SPI_GETWORKAREA) gives it on Windows.
#pragma once

#include "platform/ui/WinTypes.h"

class CWnd;

// In screen pixels: the work area of the screen `pWnd` is on, or of the
// primary screen for null; 1024 x 768 at (0, 0) without a screen.
CRect GetWorkArea(const CWnd* pWnd);
