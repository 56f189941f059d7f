// Dialog template 104, the file viewer, and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr unsigned IDD_FILE_VIEW = 104;
constexpr int IDC_FILE_TEXT = 1017;  // rich edit: the file's text
constexpr int IDC_FILE_LIST = 1052;  // sorted combo box: the two paths

// "Dialog" (the viewer sets its caption), 263 x 202 dialog units, centred:
// the text area below a combo box with the file list. No buttons.
DialogTemplate FileViewTemplate();
