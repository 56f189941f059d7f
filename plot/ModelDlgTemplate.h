// Dialog template 107, the model parameters dialog, and the ids of its
// controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_MODEL_TABLE = 1070;
constexpr int IDC_COPY_TABLE = 1071;
constexpr int IDC_MODEL_NOTE = 1072;  // the line under the table

// The template: 480 x 112 dialog units, caption "Model Parameters": the
// table, under it the note line and Copy and Close (IDCANCEL, the default
// button). Widened, the table and the note grow and the buttons keep to
// the right.
DialogTemplate ModelDlgTemplate();
