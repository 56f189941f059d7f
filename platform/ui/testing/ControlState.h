// What a progress bar or a list table shows, read straight from its widget,
// so that tests check what the user sees without the window layer keeping
// read-back methods that the application never calls.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/Wnd.h"

// The bar's position and range; 0 when `bar` is no progress bar.
int ProgressPosition(const CWnd& bar);
int ProgressLowest(const CWnd& bar);
int ProgressHighest(const CWnd& bar);

// The table's rows, and the text of a cell; 0 and empty outside it.
int TableRows(const CWnd& table);
CString TableText(const CWnd& table, int row, int column);
