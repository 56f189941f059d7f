// Dialog template 106, the plot window, and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

// Visible controls.
constexpr int IDC_LIST_ITEMS = 1025;
constexpr int IDC_INTERVAL = 1051;
constexpr int IDC_MAX = 1004;
// Hidden, disabled buttons that give the drawing its regions.
constexpr int IDC_PLOT_AREA = 1050;
constexpr int IDC_LEFT_TITLE = 1052;
constexpr int IDC_BOTTOM_TITLE = 1053;
constexpr int IDC_VALUE_SCALE = 1055;
constexpr int IDC_TOP_TITLE = 1056;
// Hidden edits and the hidden button whose rectangle is the redraw area.
constexpr int IDC_EDIT1 = 1022;
constexpr int IDC_EDIT2 = 1054;
constexpr int IDC_EDIT3 = 1057;
constexpr int IDC_REDRAW_AREA = 1058;

// The template: 320 x 199 dialog units, caption "Dalk Plot", not visible
// when created.
DialogTemplate DrawDlgTemplate();
