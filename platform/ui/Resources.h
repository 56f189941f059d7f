// Resources: string table entries registered by the application, icons from
// Qt resources (":/icons/<id>.png" and an optional 16 x 16 picture
// ":/icons/<id>_16.png"), and system metrics.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

// Registers (or replaces) string resource nID.
void AfxRegisterString(UINT nID, const char* lpszText);
// Loads string resource nID into rString; FALSE (and rString empty) when
// there is none.
BOOL AfxLoadString(UINT nID, CString& rString);

// Icon nID at cx x cy pixels: its picture of that size, or the nearest one
// scaled. Null when the resource does not exist. Icons are cached and live
// as long as the process.
HICON LoadIconImage(UINT nID, int cx, int cy);

// SM_CXICON / SM_CYICON: 32; SM_CXSMICON / SM_CYSMICON: 16; SM_CXVSCROLL:
// the width of a vertical scroll bar and SM_CXEDGE: of a control's sunken
// border, in the toolkit's style; others 0.
int GetSystemMetrics(int nIndex);
